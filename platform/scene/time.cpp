#include "platform/scene/time.hpp"

#include "platform/scene/engine.hpp"

namespace engine {

namespace {
const TimeState& T() { return Engine::Current().TimeData(); }
}  // namespace

float Time::time() { return static_cast<float>(timeAsDouble()); }
double Time::timeAsDouble() { return T().inFixedStep ? T().fixedTime : T().time; }
float Time::deltaTime() { return T().inFixedStep ? T().fixedDeltaTime : T().deltaTime; }
float Time::unscaledDeltaTime() { return T().unscaledDeltaTime; }
float Time::fixedDeltaTime() { return T().fixedDeltaTime; }
float Time::unscaledTime() { return static_cast<float>(T().unscaledTime); }
float Time::realtimeSinceStartup() { return static_cast<float>(T().realtime); }
float Time::timeSinceLevelLoad() { return static_cast<float>(timeAsDouble() - T().levelLoadTime); }
float Time::timeScale() { return T().timeScale; }
void Time::SetTimeScale(float scale) { Engine::Current().TimeData().timeScale = scale < 0.0f ? 0.0f : scale; }
uint64_t Time::frameCount() { return T().frameCount; }
std::chrono::system_clock::time_point Time::Now() {
    return T().wallClockAtStart + std::chrono::duration_cast<std::chrono::system_clock::duration>(
                                      std::chrono::duration<double>(T().realtime));
}

double RealClock::NextFrame() {
    auto now = std::chrono::steady_clock::now();
    double dt = std::chrono::duration<double>(now - last_).count();
    last_ = now;
    if (first_) {
        first_ = false;
        return 1.0 / 60.0;
    }
    return dt;
}

}  // namespace engine
