/*
 * Moves the hand around the anchored position it had at the first frame. Each frame computes the
 * place afresh from game time and that saved centre, so no error adds up and the frame rate does
 * not bend the path.
 */
#include "ui/kit/screen_tutorial_swerve.hpp"

#include <cmath>

#include "platform/scene/time.hpp"

namespace KelvaneTessal::Core {

void ScreenTutorialSwerve::Reflect(engine::TypeBuilder<ScreenTutorialSwerve>& t) {
    t.Field("tutorialText", &ScreenTutorialSwerve::tutorialText)
        .Field("message", &ScreenTutorialSwerve::message)
        .Field("target", &ScreenTutorialSwerve::target)
        .Field("radius", &ScreenTutorialSwerve::radius)
        .Field("speed", &ScreenTutorialSwerve::speed);
}

void ScreenTutorialSwerve::OnFirstFrame() {
    _rect = target->GetBehaviour<engine::RectTransform>();
    _startPosition = _rect->AnchoredPosition();
    tutorialText->SetText(message);
}

void ScreenTutorialSwerve::OnFrame() {
    // A lemniscate of Gerono's family lying on its side: 4 radii wide, about 1.41 radii high.
    float u = engine::Time::GameTime() * speed;
    // With radius 100, u = 0 gives k = 1 and the offset (200, 0), the far right; u = pi/2 gives k
    // = 0.5 and (0, 0), the crossing.
    float k = 2.0f / (3.0f - std::cos(2.0f * u));
    engine::Vec2 offset{radius * 2.0f * std::cos(u) * k, radius * std::sin(2.0f * u) * k};
    _rect->SetAnchoredPosition(_startPosition + offset);
}

}  // namespace KelvaneTessal::Core
