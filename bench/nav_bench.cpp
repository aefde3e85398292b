// Navigation costs on the standard test arena: the bake at level load, and one crowd update per frame
// with agents walking to random destinations, ours beside bare DetourCrowd on the same mesh.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <new>
#include <vector>

#include <DetourCommon.h>

#include "bench/bare_navigation.hpp"
#include "platform/math/mat4.hpp"
#include "platform/math/quat.hpp"
#include "platform/navigation/nav_crowd.hpp"
#include "platform/navigation/navmesh_builder.hpp"

#include "bench/counting_allocator.hpp"

namespace {

using namespace engine;

constexpr float kDt = 1.0f / 60.0f;
constexpr int kRetargetFrames = 120;  // each agent picks a new destination every two seconds
constexpr float kMaxAgentRadius = 0.6f;

// A small deterministic generator, so every run lays out the same arena and routes.
struct Lcg {
    std::uint64_t state;
    float Next() {
        state = state * 6364136223846793005ull + 1442695040888963407ull;
        return static_cast<float>(state >> 40) / static_cast<float>(1 << 24);
    }
    float Range(float lo, float hi) { return lo + (hi - lo) * Next(); }
};

// 40 × 40 floor; 4 boundary walls and 16 inner walls (0.3 thick, 2 high); 30 one-unit crates, baked as
// static here. Handed to `quad(transform, sizeX, sizeZ)` and `box(transform, size)`, so that our builder
// and the bare bake get the same pieces.
template <class Quad, class Box>
void LayOutStandardArena(Quad&& quad, Box&& box) {
    quad(Mat4::Identity(), 40.0f, 40.0f);
    const float edge = 20.0f - 0.15f;
    box(Mat4::Translate({0, 1, edge}), Vec3{40, 2, 0.3f});
    box(Mat4::Translate({0, 1, -edge}), Vec3{40, 2, 0.3f});
    box(Mat4::Translate({edge, 1, 0}), Vec3{0.3f, 2, 40});
    box(Mat4::Translate({-edge, 1, 0}), Vec3{0.3f, 2, 40});
    Lcg rng{7};
    for (int i = 0; i < 16; ++i) {
        Vec3 at{rng.Range(-15, 15), 1, rng.Range(-15, 15)};
        const Quat turn = Quat::Euler(0, rng.Range(0, 180), 0);
        box(Mat4::TRS(at, turn, Vec3::One()), Vec3{rng.Range(3, 8), 2, 0.3f});
    }
    for (int i = 0; i < 30; ++i) {
        Vec3 at{rng.Range(-18, 18), 0.5f, rng.Range(-18, 18)};
        box(Mat4::TRS(at, Quat::Euler(0, rng.Range(0, 90), 0), Vec3::One()), Vec3::One());
    }
}

void AddStandardArena(NavMeshBuilder& b) {
    LayOutStandardArena(
        [&b](const Mat4& t, float x, float z) {
            b.AddQuad(t, {x, z});
        },
        [&b](const Mat4& t, Vec3 size) { b.AddBox(t, Vec3::Zero(), size); });
}

// The same arena baked with Recast directly, for the bare crowd.
dtNavMesh* BareArenaMesh() {
    static const bench::BareNavMesh mesh = [] {
        bench::BareTriangles g;
        LayOutStandardArena([&g](const Mat4& t, float x, float z) { g.AddQuad(t, x, z); },
                            [&g](const Mat4& t, Vec3 size) { g.AddBox(t, size); });
        return bench::BakeBare(g);
    }();
    return mesh.get();
}

std::shared_ptr<const NavMesh> ArenaMesh() {
    static const std::shared_ptr<const NavMesh> mesh = [] {
        NavMeshBuilder b;
        AddStandardArena(b);
        auto result = b.Build({});
        if (!result) std::abort();
        return result.value;
    }();
    return mesh;
}

// Walkable points spread over the arena: where agents start and where they are sent.
std::vector<Vec3> RandomPoints(const NavMesh& mesh, int count, std::uint64_t seed) {
    std::vector<Vec3> points;
    Lcg rng{seed};
    while (static_cast<int>(points.size()) < count) {
        if (auto hit = mesh.SamplePosition({rng.Range(-19, 19), 0, rng.Range(-19, 19)}, 0.5f))
            points.push_back(hit->position);
    }
    return points;
}

struct Routes {
    std::vector<Vec3> starts, goals;
    explicit Routes(int agents) {
        starts = RandomPoints(*ArenaMesh(), agents, 11);
        goals = RandomPoints(*ArenaMesh(), 1024, 23);
    }
};

void BM_NavMeshBuild(benchmark::State& state) {
    NavMeshBuilder b;
    AddStandardArena(b);
    NavMeshBuildSettings settings;
    settings.cellSize = static_cast<float>(state.range(0)) / 1000.0f;
    if (state.range(1)) settings.partition = NavPartition::Monotone;
    int polygons = 0;
    for (auto _ : state) {
        auto result = b.Build(settings);
        if (!result) state.SkipWithError(result.error.c_str());
        polygons = result.value ? result.value->PolygonCount() : 0;
        benchmark::DoNotOptimize(result.value);
    }
    state.counters["polygons"] = polygons;
    state.counters["triangles"] = b.TriangleCount();
}
// Arguments: cell size in thousandths of a unit; 0 for watershed regions (the default), 1 for monotone.
BENCHMARK(BM_NavMeshBuild)
    ->Args({200, 0})
    ->Args({300, 0})
    ->Args({200, 1})
    ->Args({300, 1})
    ->Unit(benchmark::kMillisecond);

void BM_CrowdUpdate_Ours(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    Routes routes(n);
    auto crowd =
        std::move(NavCrowd::Create(ArenaMesh(), {.maxAgents = n, .maxAgentRadius = kMaxAgentRadius}).value);
    std::vector<NavAgentHandle> agents;
    for (int i = 0; i < n; ++i) agents.push_back(crowd->AddAgent(routes.starts[i]).value);
    std::size_t nextGoal = 0;
    std::uint64_t frame = 0;
    auto step = [&] {
        for (int i = 0; i < n; ++i) {
            // The owner's per-frame speed feed; unchanged values cost a compare.
            crowd->SetSpeed(agents[i], 3.5f);
            if ((frame + static_cast<std::uint64_t>(i)) % kRetargetFrames == 0)
                crowd->SetDestination(agents[i], routes.goals[nextGoal++ % routes.goals.size()]);
        }
        crowd->Update(kDt);
        ++frame;
    };
    for (int i = 0; i < kRetargetFrames; ++i) step();  // everyone under way before timing

    const std::uint64_t allocationsBefore = bench::AllocationCount();
    for (auto _ : state) {
        step();
        benchmark::DoNotOptimize(crowd->Position(agents[0]));
    }
    state.counters["allocs_per_frame"] = static_cast<double>(bench::AllocationCount() - allocationsBefore) /
                                         static_cast<double>(state.iterations());
}
BENCHMARK(BM_CrowdUpdate_Ours)->Arg(10)->Arg(100)->Arg(300)->Unit(benchmark::kMicrosecond);

void BM_CrowdUpdate_Bare(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    Routes routes(n);
    bench::BareCrowd crowd(dtAllocCrowd());
    crowd->init(n, kMaxAgentRadius, BareArenaMesh());
    bench::ApplyBareAvoidancePresets(*crowd);
    const dtCrowdAgentParams params = bench::BareAgentParams(0.5f, 2.0f, 8.0f, 3.5f);
    std::vector<int> agents;
    for (int i = 0; i < n; ++i) {
        const Vec3 p = routes.starts[static_cast<std::size_t>(i)];
        const float at[3] = {p.x, p.y, p.z};
        agents.push_back(crowd->addAgent(at, &params));
    }
    const dtNavMeshQuery* query = crowd->getNavMeshQuery();
    const dtQueryFilter* filter = crowd->getFilter(0);
    const float extents[3] = {4, 4, 4};
    // What a caller reads back each frame to move its objects.
    std::vector<float> positions(static_cast<std::size_t>(n) * 3),
        velocities(static_cast<std::size_t>(n) * 3);
    std::size_t nextGoal = 0;
    std::uint64_t frame = 0;
    auto step = [&] {
        for (int i = 0; i < n; ++i) {
            if ((frame + static_cast<std::uint64_t>(i)) % kRetargetFrames != 0) continue;
            const Vec3 g = routes.goals[nextGoal++ % routes.goals.size()];
            const float goal[3] = {g.x, g.y, g.z};
            float onMesh[3] = {0, 0, 0};
            dtPolyRef ref = 0;
            query->findNearestPoly(goal, extents, filter, &ref, onMesh);
            if (ref) crowd->requestMoveTarget(agents[i], ref, onMesh);
        }
        crowd->update(kDt, nullptr);
        for (int i = 0; i < n; ++i) {
            const dtCrowdAgent* ag = crowd->getAgent(agents[i]);
            dtVcopy(&positions[static_cast<std::size_t>(i) * 3], ag->npos);
            dtVcopy(&velocities[static_cast<std::size_t>(i) * 3], ag->vel);
        }
        ++frame;
    };
    for (int i = 0; i < kRetargetFrames; ++i) step();

    for (auto _ : state) {
        step();
        benchmark::DoNotOptimize(positions.data());
        benchmark::DoNotOptimize(velocities.data());
    }
}
BENCHMARK(BM_CrowdUpdate_Bare)->Arg(10)->Arg(100)->Arg(300)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
