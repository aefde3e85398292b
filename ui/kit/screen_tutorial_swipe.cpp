/*
 * Repeats one stroke: the hand eases from start to end during duration, rests for delay, then
 * begins again. The first frame fixes both ends, so later changes to direction or amplitude do not
 * move them. _countdown counts up, from the start of the stroke.
 */
#include "ui/kit/screen_tutorial_swipe.hpp"

#include <cmath>

#include "platform/scene/time.hpp"

namespace KelvaneTessal::Core {

void ScreenTutorialSwipe::Reflect(engine::TypeBuilder<ScreenTutorialSwipe>& t) {
    t.Field("tutorialText", &ScreenTutorialSwipe::tutorialText)
        .Field("message", &ScreenTutorialSwipe::message)
        .Field("target", &ScreenTutorialSwipe::target)
        .Field("direction", &ScreenTutorialSwipe::direction)
        .Field("amplitude", &ScreenTutorialSwipe::amplitude)
        .Field("duration", &ScreenTutorialSwipe::duration)
        .Field("delay", &ScreenTutorialSwipe::delay);
}

void ScreenTutorialSwipe::OnFirstFrame() {
    // The stroke is centred on the authored position.
    target->SetLocalPosition(target->LocalPosition() - direction * amplitude * 0.5f);
    // Read back after the shift: from x = 0 with amplitude 100 along x, the stroke runs from -50
    // to 50.
    _startPosition = target->LocalPosition();
    _endPosition = _startPosition + direction * amplitude;
    tutorialText->SetText(message);
}

void ScreenTutorialSwipe::OnFrame() {
    _countdown += engine::Time::FrameStep();
    if (_countdown >= delay + duration) {
        _countdown = 0.0f;
        return;
    }
    if (_countdown > duration) return;  // resting at the end of the stroke
    float p = std::fmod(_countdown, duration) / duration;
    // Smoothstep, slow at both ends: p = 0.25 gives about 0.16, p = 0.5 gives 0.5.
    float s = p * p * (3.0f - 2.0f * p);
    target->SetLocalPosition(_startPosition + (_endPosition - _startPosition) * s);
}

}  // namespace KelvaneTessal::Core
