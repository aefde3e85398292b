// Whole headless levels: one iteration plays a match in the benchmark arena from its beginning until it
// is decided or two simulated minutes pass, with real damage and deaths. The user's character stands
// where it spawned and cannot die (nothing steers it yet), so every match runs until it is the last one
// standing: the bots hunt it and each other, and it shoots whoever comes in range. BM_HeadlessLevel/8 is the
// usual level (1 user + 7 bots), BM_HeadlessLevel/101 a crowded one. The time is the frames' only (the
// level's loading is left out); "realtime_x" is simulated seconds per wall-clock second on one core. After
// the timed levels one more level is played with the engine's frame profile on, and its share of frame time
// per system is reported as share_* counters (fractions of the profiled frame time). "late_frame_us" is
// the mean frame once three or fewer are left standing (the same frames in every run: the arena is
// seeded), where a level pays for the crowd it held earlier and a steady fight never goes. Run with
// --benchmark_format=json.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <string>

#include "bench/combat_arena.hpp"
#include "platform/scene/frame_profile.hpp"

namespace {

constexpr int kMaxFrames = 120 * 60;
constexpr double kFrameSeconds = 1.0 / 60.0;

// Once this few are left standing the fight has thinned out: what a frame costs then is what the level
// keeps paying for the crowd it once held (dead characters, parked bullets and their physics).
constexpr int kLateAlive = 3;

struct Played {
    int frames = 0;
    double seconds = 0;  // wall clock
    int lateFrames = 0;
    double lateSeconds = 0;
};

Played PlayLevel(bench::CombatArena& arena) {
    using Clock = std::chrono::steady_clock;
    Player* user = arena.Players().front();
    Played p;
    const auto start = Clock::now();
    auto lateStart = start;
    while (p.frames < kMaxFrames && !user->IsDead) {
        const int alive = arena.Alive();
        if (alive <= 1) break;
        if (alive <= kLateAlive && p.lateFrames++ == 0) lateStart = Clock::now();
        arena.Engine().Tick();
        ++p.frames;
    }
    const auto end = Clock::now();
    p.seconds = std::chrono::duration<double>(end - start).count();
    if (p.lateFrames) p.lateSeconds = std::chrono::duration<double>(end - lateStart).count();
    return p;
}

double Share(const engine::FrameProfile& f, std::initializer_list<engine::FramePhase> phases) {
    std::uint64_t ns = 0;
    for (engine::FramePhase ph : phases) ns += f.Nanoseconds(ph);
    return f.Total() ? static_cast<double>(ns) / static_cast<double>(f.Total()) : 0.0;
}

void BM_HeadlessLevel(benchmark::State& state) {
    const int characters = static_cast<int>(state.range(0));
    std::int64_t frames = 0, lateFrames = 0;
    double wall = 0, lateWall = 0;
    for (auto _ : state) {
        bench::CombatArena arena(characters, bench::CombatArena::Immortal::User);
        const Played p = PlayLevel(arena);
        state.SetIterationTime(p.seconds);
        frames += p.frames;
        wall += p.seconds;
        lateFrames += p.lateFrames;
        lateWall += p.lateSeconds;
    }
    const double simulated = static_cast<double>(frames) * kFrameSeconds;
    state.counters["realtime_x"] = wall > 0 ? simulated / wall : 0.0;
    state.counters["sim_seconds_per_level"] = simulated / static_cast<double>(state.iterations());
    state.counters["frame_us"] = frames ? wall * 1e6 / static_cast<double>(frames) : 0.0;
    state.counters["late_frames_per_level"] =
        static_cast<double>(lateFrames) / static_cast<double>(state.iterations());
    state.counters["late_frame_us"] = lateFrames ? lateWall * 1e6 / static_cast<double>(lateFrames) : 0.0;

    // Where the time goes, from one more level with the frame profile on.
    using engine::FramePhase;
    engine::FrameProfile profile;
    {
        bench::CombatArena arena(characters, bench::CombatArena::Immortal::User);
        arena.Engine().SetFrameProfile(&profile);
        PlayLevel(arena);
        arena.Engine().SetFrameProfile(nullptr);
    }
    const double total = static_cast<double>(profile.Total());
    const double players = total > 0 ? static_cast<double>(profile.NanosecondsOf("Player")) / total : 0.0;
    const double physics = Share(profile, {FramePhase::PhysicsSync, FramePhase::PhysicsSimulate});
    const double navigation = Share(profile, {FramePhase::Navigation});
    const double trees = Share(profile, {FramePhase::BehaviourTrees});
    const double tweens = Share(profile, {FramePhase::Tweens});
    const double ui =
        Share(profile, {FramePhase::InterfaceEvents, FramePhase::ImmediateUi, FramePhase::Render});
    const double update = Share(profile, {FramePhase::Frame});
    state.counters["share_physics"] = physics;
    state.counters["share_navigation"] = navigation;
    state.counters["share_trees"] = trees;
    // Player.OnFrame: the characters' movement, targeting (nearest search and line-of-sight rays) and
    // firing, which spawns the bullets.
    state.counters["share_targeting"] = players;
    state.counters["share_tweens"] = tweens;
    state.counters["share_ui"] = ui;
    state.counters["share_other_updates"] = update - players;
    state.counters["share_fixed_update"] = Share(profile, {FramePhase::PhysicsSteps});
    state.counters["share_late_update"] = Share(profile, {FramePhase::AfterFrame});
    state.counters["share_animation"] = Share(profile, {FramePhase::Animation});
    state.counters["share_starts_destroy"] =
        Share(profile, {FramePhase::FirstFrames, FramePhase::Destroy, FramePhase::Scenes,
                        FramePhase::Routines, FramePhase::FrameEnd, FramePhase::Input});
}
BENCHMARK(BM_HeadlessLevel)->Arg(8)->Arg(101)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
