#pragma once
// The engine's clocks. Every clock comes from one time source: the machine's in a window, a simulated one
// headless and in tests (frames of an exact length), so a headless run is deterministic.
#include <chrono>
#include <cstdint>

namespace engine {

struct TimeState {
    double gameTime = 0.0;          // scaled game time since start
    double unscaledGameTime = 0.0;  // unscaled time since start
    double realSeconds = 0.0;       // real time since start (advances with the simulated clock headless)
    double levelLoadTime = 0.0;     // game time at which the active level was made active
    double physicsTime = 0.0;       // game time of the current / last physics step
    float frameStep = 0.0f;
    float realFrameStep = 0.0f;
    float timeScale = 1.0f;
    float physicsStep = 0.02f;
    float maxFrameStep = 1.0f / 3.0f;  // a long hitch is cut to this much game time
    int maxPhysicsStepsPerFrame = 8;
    uint64_t frameCount = 0;
    bool inPhysicsStep = false;
    int targetFrameRate =
        -1;  // frames per second the game asks the app shell for; -1 = the platform's default
    std::chrono::system_clock::time_point wallClockAtStart;
};

// Static access to the current engine's clocks, for game code.
class Time {
public:
    static float GameTime();
    static double GameTimeAsDouble();
    static float FrameStep();  // the physics step inside physics-step hooks
    static float RealFrameStep();
    static float PhysicsStep();
    static float UnscaledGameTime();
    static float RealSecondsSinceStart();
    static float SecondsSinceLevelLoad();
    static float TimeScale();
    static void SetTimeScale(float scale);
    static uint64_t FrameCount();
    // The wall clock (local date and time is derived by the text helpers).
    static std::chrono::system_clock::time_point Now();
};

// Where the engine gets its time from.
class Clock {
public:
    virtual ~Clock() = default;
    // Seconds elapsed since the previous call (the first call returns the length of one frame).
    virtual double NextFrame() = 0;
    virtual std::chrono::system_clock::time_point WallClockStart() const = 0;
};

// Frames of exactly `frameSeconds`; the wall clock starts at a fixed, settable instant.
class SimulatedClock final : public Clock {
public:
    explicit SimulatedClock(double frameSeconds = 1.0 / 60.0,
                            std::chrono::system_clock::time_point start = std::chrono::system_clock::now())
        : frame_(frameSeconds), start_(start) {}
    double NextFrame() override { return frame_; }
    std::chrono::system_clock::time_point WallClockStart() const override { return start_; }
    void SetFrameSeconds(double s) { frame_ = s; }

private:
    double frame_;
    std::chrono::system_clock::time_point start_;
};

class RealClock final : public Clock {
public:
    RealClock() : last_(std::chrono::steady_clock::now()), start_(std::chrono::system_clock::now()) {}
    double NextFrame() override;
    std::chrono::system_clock::time_point WallClockStart() const override { return start_; }

private:
    std::chrono::steady_clock::time_point last_;
    std::chrono::system_clock::time_point start_;
    bool first_ = true;
};

}  // namespace engine
