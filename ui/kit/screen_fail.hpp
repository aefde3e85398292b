#pragma once
// The level-failed screen with its claim window: a fill and a whole-seconds text count the window down,
// and the claim button goes away once it has run out.
#include "platform/scene/scene_object.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/text.hpp"
#include "ui/kit/screen_base.hpp"

namespace KelvaneTessal::Core {

class ScreenFail : public ScreenBase {
    ARENA_BEHAVIOUR(ScreenFail, ScreenBase)
public:
    static void Reflect(engine::TypeBuilder<ScreenFail>& t);

    engine::Ref<engine::Text> LevelText;
    engine::Ref<engine::Image> TimerImage;
    engine::Ref<engine::Text> TimerText;
    engine::Ref<engine::SceneObject> ButtonClaim;
    engine::Ref<engine::SceneObject> ButtonSkip;
    float TimeToClaim = 60.0f;
    float claimTimeLeft = 0.0f;

    using ScreenBase::Show;
    // Writes "LEVEL {level}", restarts the claim window and shows the screen.
    void Show(int level);

    void OnFrame() override;
};

}  // namespace KelvaneTessal::Core
