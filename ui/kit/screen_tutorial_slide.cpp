#include "ui/kit/screen_tutorial_slide.hpp"

#include <cmath>

#include "platform/scene/time.hpp"

namespace KelvaneTessal::Core {

void ScreenTutorialSlide::Reflect(engine::TypeBuilder<ScreenTutorialSlide>& t) {
    t.Field("tutorialText", &ScreenTutorialSlide::tutorialText)
        .Field("message", &ScreenTutorialSlide::message)
        .Field("target", &ScreenTutorialSlide::target)
        .Field("axis", &ScreenTutorialSlide::axis)
        .Field("speed", &ScreenTutorialSlide::speed)
        .Field("amplitude", &ScreenTutorialSlide::amplitude);
}

void ScreenTutorialSlide::OnFirstFrame() {
    _startPosition = target->LocalPosition();
    tutorialText->SetText(message);
}

void ScreenTutorialSlide::OnFrame() {
    // Game time since the start of the run, so every showing swings in the same phase.
    float t = engine::Time::GameTime();
    target->SetLocalPosition(_startPosition + axis * (std::sin(t * speed) * amplitude));
}

}  // namespace KelvaneTessal::Core
