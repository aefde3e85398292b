/*
 * Reads and sets the current engine's clock state through static calls, and measures real frame
 * lengths for the engine to feed on. While a physics step runs, game time and frame step switch to
 * the physics values, so the same game code works in both kinds of hook.
 */
#include "platform/scene/time.hpp"

#include "platform/scene/engine.hpp"

namespace engine {

namespace {
const TimeState& T() {
    return Engine::Current().TimeData();
}
}  // namespace

float Time::GameTime() {
    return static_cast<float>(GameTimeAsDouble());
}
double Time::GameTimeAsDouble() {
    return T().inPhysicsStep ? T().physicsTime : T().gameTime;
}
float Time::FrameStep() {
    return T().inPhysicsStep ? T().physicsStep : T().frameStep;
}
float Time::RealFrameStep() {
    return T().realFrameStep;
}
float Time::PhysicsStep() {
    return T().physicsStep;
}
float Time::UnscaledGameTime() {
    return static_cast<float>(T().unscaledGameTime);
}
float Time::RealSecondsSinceStart() {
    return static_cast<float>(T().realSeconds);
}
float Time::SecondsSinceLevelLoad() {
    return static_cast<float>(GameTimeAsDouble() - T().levelLoadTime);
}
float Time::TimeScale() {
    return T().timeScale;
}
void Time::SetTimeScale(float scale) {
    Engine::Current().TimeData().timeScale = scale < 0.0f ? 0.0f : scale;
}
uint64_t Time::FrameCount() {
    return T().frameCount;
}
std::chrono::system_clock::time_point Time::Now() {
    // Built from the start instant plus elapsed real seconds, so it follows a simulated clock too.
    return T().wallClockAtStart + std::chrono::duration_cast<std::chrono::system_clock::duration>(
                                      std::chrono::duration<double>(T().realSeconds));
}

double RealClock::NextFrame() {
    auto now = std::chrono::steady_clock::now();
    double dt = std::chrono::duration<double>(now - last_).count();
    last_ = now;
    // Time since construction is dropped: after three seconds of loading, the first frame still
    // reports 1/60 s.
    if (first_) {
        first_ = false;
        return 1.0 / 60.0;
    }
    return dt;
}

}  // namespace engine
