#pragma once
// What the renderer needs to draw one interface element, in draw order: the graphic (read its sprite and
// fill, text or preview settings from it), where it is, how it is clipped and its final colour.
#include "platform/math/math.hpp"
#include "platform/ui/graphic.hpp"

namespace engine {

class Canvas;
class SceneObject;

struct UiDrawItem {
    const Graphic* graphic = nullptr;
    GraphicKind kind = GraphicKind::Image;
    const Canvas* canvas = nullptr;
    bool worldSpace = false;
    // Bottom-left, top-left, top-right, bottom-right: screen pixels (z = 0) on a screen canvas, world units
    // on a world canvas.
    Vec3 corners[4];
    Rect canvasRect;  // the element's rect in its canvas's units
    bool clipped = false;
    Rect clipRect;  // in canvas units, when clipped
    Color color;    // the graphic's colour with the canvas groups' alpha folded into a
};

// A graphic under a screen point, as found by the event system.
struct UiHit {
    SceneObject* object = nullptr;
    Graphic* graphic = nullptr;
    Canvas* canvas = nullptr;
};

}  // namespace engine
