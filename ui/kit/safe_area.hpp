#pragma once
// Keeps a full-screen panel inside the device's safe area (clear of notches, rounded corners and system
// bars), re-applying it whenever the safe area, the screen size or the orientation changes.
#include "platform/input/screen.hpp"
#include "platform/math/rect.hpp"
#include "platform/scene/behaviour.hpp"
#include "platform/ui/rect_transform.hpp"

namespace KelvaneTessal::Core {

class SafeArea : public engine::Behaviour {
    ARENA_BEHAVIOUR(SafeArea, engine::Behaviour)
public:
    static void Reflect(engine::TypeBuilder<SafeArea>& t);

    bool ignoreHorizontal = false;
    bool ignoreVertical = false;

    void OnFirstFrame() override;
    void OnFrame() override;

    void Refresh();
    void ApplySafeArea(engine::Rect r);
    engine::Rect FixSpecialCases(engine::Rect area) const { return area; }

private:
    engine::Ref<engine::RectTransform> _panel;
    engine::Rect _lastSafeArea{0, 0, 0, 0};
    int _lastScreenWidth = 0;
    int _lastScreenHeight = 0;
    engine::ScreenOrientation _lastOrientation = engine::ScreenOrientation::AutoRotation;
};

}  // namespace KelvaneTessal::Core
