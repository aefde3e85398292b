#pragma once
// The interface's engine module. At the interface-event step of every frame it lays out the registered
// canvases and turns the primary pointer into pointer events: down, up and click, and begin drag, drag and
// end drag once the pointer has moved past the drag threshold. Each event goes to the hit object, or to
// its nearest ancestor with a handler of that kind. A press that turns into a drag never clicks: the
// pressed object gets its up when the drag begins (if it is not the one dragged).
//
// Hit-testing runs in reverse draw order (canvases by draw order, elements by hierarchy order) and takes
// the first graphic that is a raycast target, under groups that block raycasts, inside its masks. The
// renderer walks what to draw through BuildDrawList.
//
// The application adds it after the input module (Engine::AddModule); canvases find it through
// Engine::FindModule. World canvases are hit-tested through the projector the renderer sets. Remove it
// from the engine before destroying it: canvases torn down later look it up to unregister.
#include <vector>

#include "platform/core/event.hpp"
#include "platform/core/object.hpp"
#include "platform/input/input_module.hpp"
#include "platform/scene/engine_module.hpp"
#include "platform/ui/affine2.hpp"
#include "platform/ui/canvas_group.hpp"
#include "platform/ui/pointer_event.hpp"
#include "platform/ui/ui_draw_item.hpp"

namespace engine {

class Canvas;
class ScreenProjector;

class PointerRouter final : public EngineModule {
public:
    explicit PointerRouter(InputModule& input);

    // Raised after any button of this engine's interface has been pressed (by a click or in code), so the
    // game can answer every tap alike (a sound) without wiring each button.
    Event<> OnButtonPressed;

    void Register(Canvas& canvas);
    void Unregister(Canvas& canvas);
    size_t CanvasCount() const;

    void SetProjector(const ScreenProjector* projector) { projector_ = projector; }
    const ScreenProjector* Projector() const { return projector_; }
    // In pixels; a pointer must move this far from where it went down to start a drag.
    void SetDragThreshold(float pixels) { dragThreshold_ = pixels; }
    float DragThreshold() const { return dragThreshold_; }
    const Screen& GetScreen() const { return input_.GetScreen(); }

    void OnInterfaceEvents() override;

    // Lays out every canvas now and writes element places into their scene objects.
    void UpdateLayout();
    // Lays out (as UpdateLayout does) and lists every visible graphic in draw order (clears `out` first; no
    // allocation once its capacity suffices).
    void BuildDrawList(std::vector<UiDrawItem>& out);
    // The topmost hit at a screen pixel.
    bool CastRay(Vec2 pixel, UiHit& hit);
    // Every hit at a screen pixel, topmost first (appended to `out`).
    void CastRayAll(Vec2 pixel, std::vector<UiHit>& out);

    // The state of the current (or last) press.
    const PointerInfo& CurrentPointer() const { return data_; }

private:
    // Layout and Draw both write element places into scene objects; CastRay only reads.
    enum class Pass { Layout, Draw, CastRay };
    struct Node {
        Rect rect;         // own units, relative to the pivot
        Affine2 toCanvas;  // own units to canvas units
        CanvasGroupState group;
        bool clipped = false;
        Rect clip;  // canvas units
    };
    struct WalkState {
        Pass pass;
        Canvas* canvas;
        std::vector<UiDrawItem>* draw;
        std::vector<UiHit>* hits;
        Vec2 point;          // canvas units, for raycasts
        float scale = 1.0f;  // the canvas's pixels per unit (screen canvases)
        Vec2 half;           // half the screen, in pixels
        Vec3 ToWorld(Vec2 canvasPoint) const;
    };

    void RefreshCanvases();
    void WalkCanvas(Canvas& canvas, WalkState& state);
    void Visit(SceneObject& object, const Node& node, WalkState& state);
    void LayOut(SceneObject& object, const Rect& rect);

    void ProcessPress(Vec2 position);
    void ProcessMove(Vec2 position);
    void ProcessRelease(Vec2 position);
    void ResetPress();

    InputModule& input_;
    const ScreenProjector* projector_ = nullptr;
    float dragThreshold_ = 10.0f;
    std::vector<Ref<Canvas>> canvases_;  // in the order they were enabled
    std::vector<Canvas*> ordered_;       // draw order, rebuilt each pass
    std::vector<UiHit> hits_;

    PointerInfo data_;
    bool pressActive_ = false;
    Ref<SceneObject> clickTarget_;
};

}  // namespace engine
