/*
 * Fits the panel to the screen's safe rectangle by polling. The first frame fetches the
 * RectTransform, or destroys the object if there is none; after that every frame compares the safe
 * area, size and orientation with the values last applied and sets the anchors when one differs.
 * Refresh stores the size and orientation, ApplySafeArea the rectangle, so both have a part in the
 * change test.
 */
#include "ui/kit/safe_area.hpp"

#include "platform/core/log.hpp"
#include "platform/input/input_module.hpp"
#include "platform/scene/engine.hpp"
#include "platform/scene/scene_object.hpp"

namespace KelvaneTessal::Core {
namespace {

// The screen the game runs on; a default one where no input module was added (some tools).
const engine::Screen& CurrentScreen() {
    static const engine::Screen fallback;
    auto* input = engine::Engine::Current().FindModule<engine::InputModule>();
    return input ? input->GetScreen() : fallback;
}

}  // namespace

void SafeArea::Reflect(engine::TypeBuilder<SafeArea>& t) {
    t.Field("ignoreHorizontal", &SafeArea::ignoreHorizontal)
        .Field("ignoreVertical", &SafeArea::ignoreVertical);
}

void SafeArea::OnFirstFrame() {
    _panel = GetBehaviour<engine::RectTransform>();
    if (!_panel) {
        engine::Log::Error("Cannot apply safe area - no RectTransform found on " + Obj().Name());
        engine::Destroy(&Obj());
        return;
    }
    Refresh();
}

void SafeArea::OnFrame() {
    if (_panel) Refresh();
}

void SafeArea::Refresh() {
    const engine::Screen& screen = CurrentScreen();
    engine::Rect safe = screen.SafeArea();
    // The stored size starts at 0 by 0, so the first call on a screen with a real size goes
    // through.
    if (safe != _lastSafeArea || screen.Width() != _lastScreenWidth || screen.Height() != _lastScreenHeight ||
        screen.Orientation() != _lastOrientation) {
        _lastScreenWidth = screen.Width();
        _lastScreenHeight = screen.Height();
        _lastOrientation = screen.Orientation();
        ApplySafeArea(safe);
    }
}

void SafeArea::ApplySafeArea(engine::Rect r) {
    // The area as reported is what the change test compares, before the ignore flags widen it.
    _lastSafeArea = r;
    const engine::Screen& screen = CurrentScreen();
    float width = static_cast<float>(screen.Width());
    float height = static_cast<float>(screen.Height());
    if (ignoreHorizontal) {
        r.x = 0.0f;
        r.width = width;
    }
    if (ignoreVertical) {
        r.y = 0.0f;
        r.height = height;
    }
    // Anchors are fractions of the screen: on 1000 by 2000 pixels, a rectangle at (0, 100) of 1000
    // by 1800 gives (0, 0.05) to (1, 0.95).
    _panel->SetAnchors({r.x / width, r.y / height}, {(r.x + r.width) / width, (r.y + r.height) / height});
}

}  // namespace KelvaneTessal::Core
