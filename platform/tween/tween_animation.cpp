/*
 * Starts one tween for each authored entry and keeps the handles so that they can be stopped or
 * asked about as a group. Play() first stops the earlier group, then picks the manager call for
 * the entry's kind and applies the shared options in a fixed order. Every tween is linked to this
 * component, so it ends with the component even when it animates another object.
 */
#include "platform/tween/tween_animation.hpp"

#include "platform/tween/tween_manager.hpp"

namespace engine {

// Two fields go by a different name from their member: "Ease" is EaseType and "LoopType" is Loop.
void AuthoredTween::Reflect(RecordBuilder<AuthoredTween>& r) {
    r.Field("Kind", &AuthoredTween::Kind)
        .Field("Target", &AuthoredTween::Target)
        .Field("Value", &AuthoredTween::Value)
        .Field("Duration", &AuthoredTween::Duration)
        .Field("Delay", &AuthoredTween::Delay)
        .Field("Ease", &AuthoredTween::EaseType)
        .Field("Loops", &AuthoredTween::Loops)
        .Field("LoopType", &AuthoredTween::Loop)
        .Field("Relative", &AuthoredTween::Relative)
        .Field("From", &AuthoredTween::From)
        .Field("Unscaled", &AuthoredTween::Unscaled)
        .Field("Vibrato", &AuthoredTween::Vibrato)
        .Field("Elasticity", &AuthoredTween::Elasticity)
        .Field("Randomness", &AuthoredTween::Randomness);
}

void TweenAnimation::Reflect(TypeBuilder<TweenAnimation>& t) {
    t.Field("Tweens", &TweenAnimation::Tweens)
        .Field("PlayOnEnable", &TweenAnimation::PlayOnEnable)
        .Operation("Play", &TweenAnimation::Play);
}

void TweenAnimation::OnSwitchedOn() {
    if (PlayOnEnable) Play();
}

void TweenAnimation::Play() {
    // Stops without completing, so targets stay where they are and the new tweens start from
    // there.
    Stop();
    TweenManager& tweens = TweenManager::Get();
    for (const AuthoredTween& a : Tweens) {
        SceneObject* target = a.Target.IsEmpty() ? &Obj() : a.Target.Get();
        if (!target) continue;  // the authored target is gone
        Tween t;
        switch (a.Kind) {
            case AuthoredTweenKind::Move:
                t = tweens.Move(*target, a.Value, a.Duration);
                break;
            case AuthoredTweenKind::MoveLocal:
                t = tweens.MoveLocal(*target, a.Value, a.Duration);
                break;
            case AuthoredTweenKind::Rotate:
                // An end rotation is converted to a quaternion here. Punch and shake amounts below
                // stay Euler degrees, because the manager converts each offset as it applies it.
                t = tweens.Rotate(*target, Quat::Euler(a.Value), a.Duration);
                break;
            case AuthoredTweenKind::RotateLocal:
                t = tweens.RotateLocal(*target, Quat::Euler(a.Value), a.Duration);
                break;
            case AuthoredTweenKind::Scale:
                t = tweens.Scale(*target, a.Value, a.Duration);
                break;
            case AuthoredTweenKind::PunchPosition:
                t = tweens.PunchPosition(*target, a.Value, a.Duration, a.Vibrato, a.Elasticity);
                break;
            case AuthoredTweenKind::PunchRotation:
                t = tweens.PunchRotation(*target, a.Value, a.Duration, a.Vibrato, a.Elasticity);
                break;
            case AuthoredTweenKind::PunchScale:
                t = tweens.PunchScale(*target, a.Value, a.Duration, a.Vibrato, a.Elasticity);
                break;
            case AuthoredTweenKind::ShakePosition:
                // The shake calls take the duration before the strength, the reverse of the punch
                // calls.
                t = tweens.ShakePosition(*target, a.Duration, a.Value, a.Vibrato, a.Randomness);
                break;
            case AuthoredTweenKind::ShakeRotation:
                t = tweens.ShakeRotation(*target, a.Duration, a.Value, a.Vibrato, a.Randomness);
                break;
            case AuthoredTweenKind::ShakeScale:
                t = tweens.ShakeScale(*target, a.Duration, a.Value, a.Vibrato, a.Randomness);
                break;
        }
        // Relies on the enum's order: every kind from PunchPosition on is a punch or a shake.
        bool vibration = a.Kind >= AuthoredTweenKind::PunchPosition;
        // The manager makes punches and shakes with a linear ease. An entry still at the default
        // ease keeps that, while any other ease is applied.
        if (!vibration || a.EaseType != kDefaultEase) t.SetEase(a.EaseType);
        // SetRelative must run before From(), which uses the flag to work out the start value and
        // then clears it.
        t.SetDelay(a.Delay)
            .SetLoops(a.Loops, a.Loop)
            .SetUnscaled(a.Unscaled)
            .SetRelative(a.Relative)
            .SetLink(*this);
        // A punch or shake value is a strength, not an end value to run from. For the others the
        // target jumps at once, even when a delay is set.
        if (a.From && !vibration) t.From();
        running_.push_back(t);
    }
}

void TweenAnimation::Stop(bool complete) {
    for (Tween& t : running_) t.Kill(complete);
    // Handles of tweens that ended by themselves also stay in the list until this point; killing
    // them does nothing.
    running_.clear();
}

bool TweenAnimation::IsPlaying() const {
    // Tests IsActive(), so a tween still waiting out its delay counts as playing here.
    for (const Tween& t : running_)
        if (t.IsActive()) return true;
    return false;
}

}  // namespace engine
