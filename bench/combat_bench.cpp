// One headless frame of a fight, ours beside its floor on the bare libraries in the same run:
// BM_CombatFrame_Ours/N runs the real game (1 user + N - 1 hunting bots from the game's templates, every
// gun firing, bullets hitting, pickups lying about); BM_CombatFrame_Bare/N does the least the same scene
// needs per frame from Bullet and Detour: a Bullet step every 1/50 s (so 5/6 of one per 1/60 s frame)
// with the same number of bullets each moved by a sphere sweep and, once spent, left to the solver until
// its lifetime ends; one DetourCrowd update of the bots; one ray per character for its line of sight;
// the N × N nearest-target search. Nobody dies in either (see CombatArena).
//
// Both are steady: every repetition builds its scene fresh from the same seed, plays kWarmupFrames
// untimed, then times exactly kTimedFrames frames one by one (fixed iterations, manual timing), so every
// run measures the same simulated interval. Counters: bullets (objects alive at the end), alive
// (characters), allocs_per_frame (heap allocations through operator new in the timed frames: ours, the
// engine's and the standard library's) and library_allocs_per_frame (those Bullet, Recast and Detour
// make through their own allocators, mostly when pairs of bodies form and the broadphase refiles
// resting boxes). Compare ours with the floor in
// one run, interleaved, and read the spread across repetitions:
//   combat_bench --benchmark_filter=CombatFrame_ --benchmark_enable_random_interleaving=true
//                --benchmark_format=json
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench/bare_navigation.hpp"
#include "bench/combat_arena.hpp"
#include "platform/render/camera.hpp"
#include "platform/render/render_module.hpp"
#include "platform/scene/frame_profile.hpp"
#include "world/obstacles/destroyable_obstacle.hpp"
#include "world/obstacles/settling_piece.hpp"

#include "bench/counting_allocator.hpp"

namespace {

using engine::Vec3;

// Ten seconds: bots in range, bullets at their steady count, and every pool (bullets, damage numbers)
// grown to the most the fight keeps out at once, so the timed frames create nothing.
constexpr int kWarmupFrames = 600;
constexpr int kTimedFrames = 600;  // ten seconds, a bullet's lifetime five times over
// ARENA_BENCH_REPETITIONS=N runs N repetitions instead (1 under a profiler or a cache simulation, where
// five would only repeat the same frames).
int Repetitions() {
    const char* n = std::getenv("ARENA_BENCH_REPETITIONS");
    const int value = n ? std::atoi(n) : 0;
    return value > 0 ? value : 5;
}
const int kRepetitions = Repetitions();
constexpr float kFrame = 1.0f / 60.0f;
constexpr float kStep = 1.0f / 50.0f;
constexpr float kBulletSpeed = 100.0f * 1.3f;  // the pistol's speed at the bullet's starting factor
constexpr float kShootDistance = 10.0f;
constexpr float kRetargetSeconds = 0.5f;

// One timed frame, kept out of line so that a profiler can tell the timed frames from the warm-up (e.g.
// valgrind --tool=callgrind --collect-atstart=no --toggle-collect='*TimedTick*').
[[gnu::noinline]] void TimedTick(engine::Engine& engine) {
    engine.Tick();
}

// Times each call of `frame` on its own, so that only the frames count, and counts what they allocate.
// ARENA_TRACE_ALLOCS=N prints the call stacks of the first N allocations through operator new in the
// timed frames; ARENA_TRACE_LIBRARY_ALLOCS=N those of the libraries' own allocations.
template <class Frame>
void TimeFrames(benchmark::State& state, Frame&& frame) {
    std::uint64_t allocations = 0, library = 0;
    if (const char* trace = std::getenv("ARENA_TRACE_ALLOCS")) bench::TraceAllocations(std::atoi(trace));
    if (const char* trace = std::getenv("ARENA_TRACE_LIBRARY_ALLOCS"))
        bench::TraceAllocations(std::atoi(trace), true);
    for (auto _ : state) {
        const std::uint64_t before = bench::AllocationCount(),
                            libraryBefore = bench::LibraryAllocationCount();
        const auto start = std::chrono::steady_clock::now();
        frame();
        const auto end = std::chrono::steady_clock::now();
        allocations += bench::AllocationCount() - before;
        library += bench::LibraryAllocationCount() - libraryBefore;
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
    }
    bench::TraceAllocations(0);
    const double frames = static_cast<double>(std::max<std::int64_t>(state.iterations(), 1));
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / frames;
    state.counters["library_allocs_per_frame"] = static_cast<double>(library) / frames;
}

// The fight's options for N characters. ARENA_BENCH_SEED=S plays the fight from seed S instead of 1: one
// fight is chaotic (a change anywhere moves everything after it), so what a change costs is best read
// over several seeds, each run the same way with and without it.
bench::ArenaOptions FightOptions(const benchmark::State& state) {
    bench::ArenaOptions options;
    options.characters = static_cast<int>(state.range(0));
    if (const char* seed = std::getenv("ARENA_BENCH_SEED")) {
        const std::uint64_t value = std::strtoull(seed, nullptr, 10);
        if (value > 0) options.seed = value;
    }
    return options;
}

// Our fight, built and warmed up: the setup every variant of the benchmark shares.
std::unique_ptr<bench::CombatArena> SetUpFight(const bench::ArenaOptions& options) {
    auto arena = std::make_unique<bench::CombatArena>(options);
    arena->Engine().RunFrames(kWarmupFrames);
    return arena;
}

void RunOurs(benchmark::State& state, const bench::ArenaOptions& options) {
    auto arena = SetUpFight(options);
    TimeFrames(state, [&arena] { TimedTick(arena->Engine()); });
    state.counters["bullets"] = arena->Bullets();
    state.counters["alive"] = arena->Alive();
}

void BM_CombatFrame_Ours(benchmark::State& state) {
    bench::ArenaOptions options = FightOptions(state);
    RunOurs(state, options);
}
BENCHMARK(BM_CombatFrame_Ours)
    ->Arg(11)
    ->Arg(101)
    ->Iterations(kTimedFrames)
    ->Repetitions(kRepetitions)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

// The same fight with broken crates' pieces lying about: BM_CombatFrame_Debris/N/0 has none, /N/20 has
// twenty crates broken at the start (six boards and four trims each) and left to settle through a
// longer warm-up, so the pair shows what lying pieces cost a frame once they have come to rest.
void BM_CombatFrame_Debris(benchmark::State& state) {
    // The library outlives the arena, whose objects hold what it loaded.
    engine::AssetKindRegistry kinds;
    RegisterItemAssetKinds(kinds);
    RegisterBotTreeKind(kinds);
    engine::ContentLibrary library(std::filesystem::path(ARENA_SOURCE_DIR) / "content", kinds);
    bench::ArenaOptions options = FightOptions(state);
    auto arena = std::make_unique<bench::CombatArena>(options);
    engine::ContentErrors errors;
    auto crate = library.LoadTemplate("templates/world/BreakableCrate.json", errors);
    if (!crate || !errors.Empty()) {
        state.SkipWithError(errors.ToString().c_str());
        return;
    }
    const int broken = static_cast<int>(state.range(1));
    for (int i = 0; i < broken; ++i) {
        // Two rows inside the crates along the long sides, clear of the characters' ring.
        const float x = -13.5f + static_cast<float>(i % 10) * 3.0f;
        const float z = i < 10 ? -14.5f : 14.5f;
        engine::SceneObject* o = engine::MakeCopy(*crate, Vec3{x, 0, z}, engine::Quat::Identity());
        o->GetBehaviour<DestroyableObstacle>()->Disassemble();
        o->GetBehaviour<DestroyableObstacle>()->Explode({}, 0);
    }
    arena->Engine().RunFrames(2 * kWarmupFrames);
    int pieces = 0, asleep = 0;
    arena->Engine().VisitActive([&](engine::SceneObject& o) {
        if (o.Layer() == engine::kRaySkippedLayer || o.Layer() == SettlingPiece::kSettledLayer) {
            if (auto* b = o.GetBehaviour<engine::PhysicsBody>()) {
                ++pieces;
                asleep += b->IsSleeping();
            }
        }
        return true;
    });
    TimeFrames(state, [&arena] { TimedTick(arena->Engine()); });
    int stowedAtEnd = 0, awakeAtEnd = 0;
    arena->Engine().VisitActive([&](engine::SceneObject& o) {
        if (o.Layer() == engine::kRaySkippedLayer || o.Layer() == SettlingPiece::kSettledLayer)
            if (auto* b = o.GetBehaviour<engine::PhysicsBody>()) {
                stowedAtEnd += b->IsStowed();
                awakeAtEnd += !b->IsSleeping();
            }
        return true;
    });
    state.counters["stowed_at_end"] = stowedAtEnd;
    state.counters["awake_at_end"] = awakeAtEnd;
    state.counters["pieces"] = pieces;
    state.counters["asleep_at_start"] = asleep;
    state.counters["bullets"] = arena->Bullets();
}
BENCHMARK(BM_CombatFrame_Debris)
    ->Args({11, 0})
    ->Args({11, 20})
    ->Iterations(kTimedFrames)
    ->Repetitions(kRepetitions)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

// Where our frame's time goes: the same fight with the engine's frame profile on, each phase's (and the
// busiest behaviour classes') microseconds per frame as counters. Not a comparison; run it on its own.
void BM_CombatFrameProfile(benchmark::State& state) {
    bench::ArenaOptions options = FightOptions(state);
    auto arena = SetUpFight(options);
    engine::FrameProfile profile;
    arena->Engine().SetFrameProfile(&profile);
    TimeFrames(state, [&arena] { TimedTick(arena->Engine()); });
    arena->Engine().SetFrameProfile(nullptr);
    const double frames = static_cast<double>(std::max<std::uint64_t>(profile.Frames(), 1));
    for (int i = 0; i < engine::FrameProfile::kPhases; ++i) {
        const auto phase = static_cast<engine::FramePhase>(i);
        const double us = static_cast<double>(profile.Nanoseconds(phase)) / 1000.0 / frames;
        if (us >= 1.0) state.counters[std::string(engine::FrameProfile::Name(phase))] = us;
    }
    for (const auto& t : profile.ByType()) {
        const double us = static_cast<double>(t.nanoseconds) / 1000.0 / frames;
        if (us >= 5.0) state.counters["hook:" + t.type->name] = us;
    }
}
BENCHMARK(BM_CombatFrameProfile)
    ->Arg(11)
    ->Arg(101)
    ->Iterations(kTimedFrames)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

// The CPU side of drawing the same fight: the draw list built for a camera that follows the user's
// character from above as the game's does (a phone's 9:16 view, so most of the crowded arena is out of
// sight and culled). Compare it with the same run's BM_CombatFrame_Ours/N. Counters: draws (instanced
// draws after batching), instances, allocs_per_frame.
void BM_DrawList_Ours(benchmark::State& state) {
    bench::ArenaOptions options = FightOptions(state);
    auto arena = SetUpFight(options);
    engine::RenderModule* render = arena->GetRuntime().Render();
    if (!render) {
        state.SkipWithError("the runtime has no render module");
        return;
    }
    engine::SceneObject* eye = engine::SceneObject::Create("Bench Camera");
    const Vec3 user = arena->Players().front()->Obj().Position();
    eye->SetPosition(user + Vec3{0, 16, -9});
    eye->LookAt(user);
    auto* camera = eye->AddBehaviour<engine::Camera>();
    camera->SetPixelSize(720, 1280);
    for (int i = 0; i < 3; ++i) render->BuildDrawList(*camera);
    std::size_t draws = 0, instances = 0;
    TimeFrames(state, [&] {
        const engine::DrawList& list = render->BuildDrawList(*camera);
        draws = list.DrawCount();
        instances = list.InstanceCount();
    });
    state.counters["draws"] = static_cast<double>(draws);
    state.counters["instances"] = static_cast<double>(instances);
}
BENCHMARK(BM_DrawList_Ours)
    ->Arg(101)
    ->Iterations(kTimedFrames)
    ->Repetitions(kRepetitions)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

// ---- the floor on bare Bullet, Recast and Detour -------------------------------------------------------

btVector3 Bt(Vec3 v) {
    return {v.x, v.y, v.z};
}

class BareFight {
public:
    static constexpr int kStatic = 1, kCrate = 2, kCharacter = 4, kSpent = 8;

    explicit BareFight(int characterCount) : layout_(characterCount), n_(characterCount) {
        world_.setGravity(btVector3(0, -9.81f, 0));
        auto box = [&](const bench::Box& b) {
            Add(std::make_unique<btBoxShape>(Bt(b.size * 0.5f)), 0, b.center, kStatic, -1);
        };
        box(layout_.floor);
        for (const bench::Box& w : layout_.walls) box(w);
        for (Vec3 c : layout_.crates)
            Add(std::make_unique<btBoxShape>(btVector3(0.5f, 0.5f, 0.5f)), 1, c, kCrate, -1);
        for (Vec3 c : layout_.characters) {
            btRigidBody* b = Add(std::make_unique<btCapsuleShape>(0.4f, 1.2f), 0, c + Vec3{0, 1, 0},
                                 kCharacter, -1 ^ kSpent);
            b->setCollisionFlags(b->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
            b->setActivationState(DISABLE_DEACTIVATION);
            characters_.push_back(b);
        }
        BakeAndCrowd();
        // As many bullets as the guns keep alive at the benchmarks' fire rate, their ages spread evenly.
        const int bullets = static_cast<int>(
            std::lround(static_cast<float>(n_) * bench::kBulletLifetime / bench::kBenchFireRate));
        sphere_ = std::make_unique<btSphereShape>(bench::kBulletRadius);
        for (int i = 0; i < bullets; ++i) {
            btVector3 inertia(0, 0, 0);
            sphere_->calculateLocalInertia(0.05f, inertia);
            btRigidBody::btRigidBodyConstructionInfo info(0.05f, nullptr, sphere_.get(), inertia);
            Shot s;
            s.body = std::make_unique<btRigidBody>(info);
            s.age = bench::kBulletLifetime * static_cast<float>(i) / static_cast<float>(bullets);
            shots_.push_back(std::move(s));
            Fire(shots_.back());
        }
        positions_.resize(static_cast<size_t>(n_));
        targets_.resize(static_cast<size_t>(n_));
    }
    ~BareFight() {
        for (Shot& s : shots_)
            if (s.spent) world_.removeRigidBody(s.body.get());
        for (auto& b : bodies_) world_.removeRigidBody(b.get());
    }

    int Bullets() const { return static_cast<int>(shots_.size()); }

    void Frame() {
        // The characters: the user stands, the bots go where the crowd took them.
        positions_[0] = layout_.characters[0];
        for (int i = 1; i < n_; ++i) {
            const dtCrowdAgent* ag = crowd_->getAgent(agents_[static_cast<size_t>(i - 1)]);
            positions_[static_cast<size_t>(i)] = {ag->npos[0], ag->npos[1], ag->npos[2]};
        }
        // Targeting: the N × N nearest search, and a line-of-sight ray to the one found.
        int rays = 0;
        for (int i = 0; i < n_; ++i) {
            int best = -1;
            float bestSq = kShootDistance * kShootDistance;
            for (int j = 0; j < n_; ++j) {
                if (j == i) continue;
                const float sq =
                    (positions_[static_cast<size_t>(j)] - positions_[static_cast<size_t>(i)]).SqrLength();
                if (sq < bestSq) {
                    bestSq = sq;
                    best = j;
                }
            }
            targets_[static_cast<size_t>(i)] = best;
            if (best < 0) continue;
            const btVector3 from = Bt(positions_[static_cast<size_t>(i)] + Vec3{0, 1.2f, 0});
            const btVector3 to = Bt(positions_[static_cast<size_t>(best)] + Vec3{0, 1.0f, 0});
            btCollisionWorld::ClosestRayResultCallback cb(from, to);
            cb.m_collisionFilterMask = kStatic;
            world_.rayTest(from, to, cb);
            rays += cb.hasHit();
        }
        benchmark::DoNotOptimize(rays);
        // Physics: as many 1/50 s steps as the 1/60 s frames have gathered.
        accumulator_ += kFrame;
        while (accumulator_ >= kStep) {
            accumulator_ -= kStep;
            Step();
        }
        // Navigation: every half second each bot is sent towards the nearest character, and the crowd
        // moves.
        retarget_ -= kFrame;
        if (retarget_ <= 0) {
            retarget_ = kRetargetSeconds;
            for (int i = 1; i < n_; ++i) Send(i);
        }
        crowd_->update(kFrame, nullptr);
    }

private:
    struct Shot {
        std::unique_ptr<btRigidBody> body;
        Vec3 position, velocity;
        float age = 0;
        bool spent = false;
    };

    btRigidBody* Add(std::unique_ptr<btCollisionShape> shape, float mass, Vec3 at, int group, int mask) {
        btVector3 inertia(0, 0, 0);
        if (mass > 0) shape->calculateLocalInertia(mass, inertia);
        btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape.get(), inertia);
        auto body = std::make_unique<btRigidBody>(info);
        body->setWorldTransform(btTransform(btQuaternion::getIdentity(), Bt(at)));
        world_.addRigidBody(body.get(), group, mask);
        shapes_.push_back(std::move(shape));
        bodies_.push_back(std::move(body));
        return bodies_.back().get();
    }

    void BakeAndCrowd() {
        bench::BareTriangles geometry;
        auto box = [&geometry](const bench::Box& b) {
            geometry.AddBox(engine::Mat4::Translate(b.center), b.size);
        };
        box(layout_.floor);
        for (const bench::Box& w : layout_.walls) box(w);
        mesh_ = bench::BakeBare(geometry);
        crowd_.reset(dtAllocCrowd());
        crowd_->init(n_, 0.6f, mesh_.get());
        bench::ApplyBareAvoidancePresets(*crowd_);
        const dtCrowdAgentParams params = bench::BareAgentParams(0.4f, 2.0f, 8.0f, 3.5f * 0.7f);
        for (int i = 1; i < n_; ++i) {
            const Vec3 c = layout_.characters[static_cast<size_t>(i)];
            const float at[3] = {c.x, c.y, c.z};
            agents_.push_back(crowd_->addAgent(at, &params));
        }
    }

    // Towards the nearest other character; a bot already within shooting distance stays.
    void Send(int i) {
        const Vec3 me = positions_[static_cast<size_t>(i)];
        const int t = targets_[static_cast<size_t>(i)];
        const int agent = agents_[static_cast<size_t>(i - 1)];
        if (t >= 0 && (positions_[static_cast<size_t>(t)] - me).SqrLength() < 4.0f) {
            crowd_->resetMoveTarget(agent);
            return;
        }
        float bestSq = std::numeric_limits<float>::max();
        Vec3 goal = me;
        for (int j = 0; j < n_; ++j)
            if (j != i && (positions_[static_cast<size_t>(j)] - me).SqrLength() < bestSq) {
                bestSq = (positions_[static_cast<size_t>(j)] - me).SqrLength();
                goal = positions_[static_cast<size_t>(j)];
            }
        const dtNavMeshQuery* query = crowd_->getNavMeshQuery();
        const float extents[3] = {2, 4, 2};
        const float g[3] = {goal.x, goal.y, goal.z};
        float onMesh[3] = {0, 0, 0};
        dtPolyRef ref = 0;
        query->findNearestPoly(g, extents, crowd_->getFilter(0), &ref, onMesh);
        if (ref) crowd_->requestMoveTarget(agent, ref, onMesh);
    }

    // From a random shooter's barrel at its nearest opponent (or the next character when it has none).
    void Fire(Shot& s) {
        const int from = static_cast<int>(rng_() % static_cast<unsigned>(n_));
        int to = from < static_cast<int>(targets_.size()) ? targets_[static_cast<size_t>(from)] : -1;
        if (to < 0) to = (from + 1) % n_;
        const Vec3 a =
            (from < static_cast<int>(positions_.size()) ? positions_[static_cast<size_t>(from)]
                                                        : layout_.characters[static_cast<size_t>(from)]) +
            Vec3{0, 1.2f, 0};
        const Vec3 b =
            (to < static_cast<int>(positions_.size()) ? positions_[static_cast<size_t>(to)]
                                                      : layout_.characters[static_cast<size_t>(to)]) +
            Vec3{0, 1.0f, 0};
        const Vec3 dir = (b - a).Normalized();
        s.position = a + dir * 0.6f;
        s.velocity = dir * kBulletSpeed;
        s.spent = false;
    }

    void Step() {
        for (Shot& s : shots_) {
            s.age += kStep;
            if (s.age >= bench::kBulletLifetime) {
                if (s.spent) world_.removeRigidBody(s.body.get());
                s.age -= bench::kBulletLifetime;
                Fire(s);
            }
            if (s.spent) continue;
            const btTransform from(btQuaternion::getIdentity(), Bt(s.position));
            const btTransform to(btQuaternion::getIdentity(), Bt(s.position + s.velocity * kStep));
            btCollisionWorld::ClosestConvexResultCallback cb(from.getOrigin(), to.getOrigin());
            cb.m_collisionFilterGroup = kSpent;
            cb.m_collisionFilterMask = kStatic | kCrate | kCharacter;
            world_.convexSweepTest(sphere_.get(), from, to, cb, 0);
            if (!cb.hasHit()) {
                s.position += s.velocity * kStep;
                continue;
            }
            // Spent: stopped at the surface and handed to the solver for the rest of its life.
            s.position += s.velocity * (kStep * cb.m_closestHitFraction);
            s.spent = true;
            s.body->setCenterOfMassTransform(btTransform(btQuaternion::getIdentity(), Bt(s.position)));
            s.body->setLinearVelocity(btVector3(0, 0, 0));
            s.body->activate(true);
            world_.addRigidBody(s.body.get(), kSpent, kStatic | kCrate);
        }
        for (int i = 0; i < n_; ++i)
            characters_[static_cast<size_t>(i)]->setWorldTransform(btTransform(
                btQuaternion::getIdentity(), Bt(positions_[static_cast<size_t>(i)] + Vec3{0, 1, 0})));
        world_.stepSimulation(kStep, 0, kStep);
    }

    bench::ArenaLayout layout_;
    int n_;
    btDefaultCollisionConfiguration config_;
    btCollisionDispatcher dispatcher_{&config_};
    btDbvtBroadphase broadphase_;
    btSequentialImpulseConstraintSolver solver_;
    btDiscreteDynamicsWorld world_{&dispatcher_, &broadphase_, &solver_, &config_};
    std::vector<std::unique_ptr<btCollisionShape>> shapes_;
    std::vector<std::unique_ptr<btRigidBody>> bodies_;
    std::vector<btRigidBody*> characters_;
    std::unique_ptr<btSphereShape> sphere_;
    std::vector<Shot> shots_;
    bench::BareNavMesh mesh_;
    bench::BareCrowd crowd_;
    std::vector<int> agents_;
    std::vector<Vec3> positions_;
    std::vector<int> targets_;
    float accumulator_ = 0;
    float retarget_ = 0;
    std::uint32_t rngState_ = 7;  // the same shots in every repetition
    std::uint32_t rng_() {
        rngState_ = rngState_ * 1664525u + 1013904223u;
        return rngState_ >> 8;
    }
};

void BM_CombatFrame_Bare(benchmark::State& state) {
    auto fight = std::make_unique<BareFight>(static_cast<int>(state.range(0)));
    for (int i = 0; i < kWarmupFrames; ++i) fight->Frame();
    TimeFrames(state, [&fight] { fight->Frame(); });
    state.counters["bullets"] = fight->Bullets();
}
BENCHMARK(BM_CombatFrame_Bare)
    ->Arg(11)
    ->Arg(101)
    ->Iterations(kTimedFrames)
    ->Repetitions(kRepetitions)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
