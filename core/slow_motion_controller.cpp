/*
 * Moves the global time scale along a straight line to a target, one step per frame. ToSlowmo and
 * ToNormal differ only in target and duration, and both stop the running ease before starting
 * TweenTimeScale.
 */
#include "core/slow_motion_controller.hpp"

#include <algorithm>

#include "platform/scene/time.hpp"

void SlowMotionController::Reflect(engine::TypeBuilder<SlowMotionController>& t) {
    t.Field("DurationIn", &SlowMotionController::DurationIn)
        .Field("DurationOut", &SlowMotionController::DurationOut)
        .Field("SlowmoTimeScale", &SlowMotionController::SlowmoTimeScale)
        .Field("InProgress", &SlowMotionController::InProgress);
}

void SlowMotionController::ToSlowmo() {
    StopAllRoutines();
    StartRoutine(TweenTimeScale(SlowmoTimeScale, DurationIn));
}

void SlowMotionController::ToNormal() {
    StopAllRoutines();
    StartRoutine(TweenTimeScale(1.0f, DurationOut));
}

// Halfway from 1 to 0.2 the scale is 0.6. With game time slowing along the way, a 300 ms ease over
// that range lasts about 0.6 s of real time.
engine::FrameRoutine SlowMotionController::TweenTimeScale(float to, float durationMs) {
    const float start = engine::Time::SecondsSinceLevelLoad();
    const float from = engine::Time::TimeScale();
    // A stopped ease never reaches the line that clears this flag; the ease replacing it sets the
    // flag again and clears it at its own end.
    InProgress = true;
    for (;;) {
        float t = 1.0f;
        // A duration of 0 skips the division and leaves t at 1, so the target is set on the first
        // pass.
        if (durationMs != 0.0f)
            t = std::clamp((engine::Time::SecondsSinceLevelLoad() - start) / (durationMs * 0.001f), 0.0f,
                           1.0f);
        engine::Time::SetTimeScale(from + (to - from) * t);
        // Close enough: the last 1 % is not worth another frame.
        if (t >= 0.99f) break;
        co_await engine::NextFrame{};
    }
    InProgress = false;
}
