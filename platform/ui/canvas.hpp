#pragma once
// The root of a tree of interface elements. A screen canvas is drawn over the world and covers the
// screen: it lays out at a reference resolution scaled to the screen (matching width, height or a blend
// of the two), and its units map to pixels by its scale factor. A world canvas is a rectangle placed in
// the world by its object's transform (per-character health bars); its units are its object's local units.
//
// A canvas registers with the event system (when there is one) while it is enabled; the event system lays
// it out, hit-tests it and lists it for drawing. Canvases draw in order of their sort order (world canvases
// with the world, before every screen canvas), ties in the order they were enabled. A Canvas on an object
// whose parent is itself an element is not a root: its subtree is laid out as part of the outer canvas.
#include "platform/math/math.hpp"
#include "platform/reflect/enum_traits.hpp"
#include "platform/scene/behaviour.hpp"

namespace engine {

class RectTransform;
class ScreenProjector;

enum class CanvasRenderMode { ScreenSpace = 0, WorldSpace = 1 };
enum class CanvasScaleMode { FixedPixelSize = 0, ScaleWithScreen = 1 };

class Canvas : public Behaviour {
    ARENA_BEHAVIOUR(Canvas, Behaviour)
public:
    static void Reflect(TypeBuilder<Canvas>& t);

    CanvasRenderMode renderMode = CanvasRenderMode::ScreenSpace;
    CanvasScaleMode scaleMode = CanvasScaleMode::ScaleWithScreen;
    Vec2 referenceResolution{1080.0f, 1920.0f};
    float matchWidthOrHeight = 0.0f;   // 0 = match width, 1 = match height
    float constantScaleFactor = 1.0f;  // for FixedPixelSize
    int sortOrder = 0;
    // A world canvas laid out and drawn only while a camera sees the sphere of SeenRadius (world units)
    // about its object: for one that only the picture reads, such as a bar over a character's head.
    // Seen means seen in the frame drawn last (see SightRecord): a run that draws nothing lays none out.
    bool OnlyWhenSeen = false;
    float SeenRadius = 1.0f;

    void OnCreate() override;
    void OnSwitchedOn() override;
    void OnSwitchedOff() override;

    bool IsWorldSpace() const { return renderMode == CanvasRenderMode::WorldSpace; }
    // False for a world canvas that is laid out only when seen and that no camera saw.
    bool Seen() const;
    RectTransform& Rect() const;
    // Pixels per canvas unit on a screen canvas (1 on a world canvas).
    float ScaleFactor() const;
    // The root rectangle in canvas units, relative to the root's pivot.
    engine::Rect RootRect() const;
    // Canvas units to screen pixels (z = 0) on a screen canvas, to world units on a world canvas.
    Vec3 CanvasToWorld(Vec2 p) const;
    // Inverse of CanvasToWorld (z ignored on a screen canvas; a world point off the canvas plane is
    // taken along the plane's normal).
    Vec2 WorldToCanvas(Vec3 world) const;
    // The canvas point under a screen pixel; false when a world canvas cannot be reached (no projector,
    // or the canvas is edge-on or behind the camera).
    bool ScreenToCanvas(Vec2 pixel, const ScreenProjector* projector, Vec2& out) const;

    // The screen this canvas scales to: set by the event system; the reference resolution until then.
    void SetScreenSize(Vec2 size) { screenSize_ = size; }
    Vec2 ScreenSize() const { return screenSize_.x > 0 ? screenSize_ : referenceResolution; }

private:
    Vec2 screenSize_;
};

}  // namespace engine

ARENA_ENUM_NAMES(engine::CanvasRenderMode, {"ScreenSpace", 0}, {"WorldSpace", 1});
ARENA_ENUM_NAMES(engine::CanvasScaleMode, {"FixedPixelSize", 0}, {"ScaleWithScreen", 1});
