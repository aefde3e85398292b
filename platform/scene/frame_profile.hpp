#pragma once
// Where the frames' time goes: wall-clock time summed per phase of Engine::Tick, and per behaviour class
// for the OnFrame and OnPhysicsStep hooks. Off unless an engine is handed one (Engine::SetFrameProfile);
// then it costs two clock reads per phase and per hook call. Benchmarks and the headless app read it.
#include <array>
#include <chrono>
#include <cstdint>
#include <string_view>
#include <type_traits>
#include <vector>

namespace engine {

class TypeInfo;

enum class FramePhase : int {
    Scenes,
    Input,
    InterfaceEvents,
    FirstFrames,
    PhysicsSync,
    PhysicsSteps,
    PhysicsSimulate,
    Frame,
    BehaviourTrees,
    Navigation,
    Routines,
    Tweens,
    Animation,
    AfterFrame,
    Render,
    ImmediateUi,
    FrameEnd,
    Destroy,
    Count
};

class FrameProfile {
public:
    using Clock = std::chrono::steady_clock;
    static constexpr int kPhases = static_cast<int>(FramePhase::Count);

    struct TypeTime {
        const TypeInfo* type;
        std::uint64_t nanoseconds;
        std::uint64_t calls;
    };

    FrameProfile() { byType_.reserve(64); }

    static std::string_view Name(FramePhase phase);

    std::uint64_t Nanoseconds(FramePhase phase) const { return phases_[static_cast<size_t>(phase)]; }
    std::uint64_t Frames() const { return frames_; }
    std::uint64_t Total() const;
    // OnFrame and OnPhysicsStep hook time by behaviour class, in first-seen order.
    const std::vector<TypeTime>& ByType() const { return byType_; }
    // Hook time of one class (0 when it never ran).
    std::uint64_t NanosecondsOf(std::string_view typeName) const;
    void Reset();

    // --- used by the engine ---
    void Add(FramePhase phase, Clock::duration d) {
        phases_[static_cast<size_t>(phase)] += static_cast<std::uint64_t>(d.count());
    }
    void AddType(const TypeInfo& type, Clock::duration d);
    void CountFrame() { ++frames_; }

private:
    static_assert(std::is_same_v<Clock::duration, std::chrono::nanoseconds>);
    std::array<std::uint64_t, kPhases> phases_{};
    std::vector<TypeTime> byType_;
    std::uint64_t frames_ = 0;
};

}  // namespace engine
