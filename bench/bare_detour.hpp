#pragma once
// Bare Detour for the benchmarks' floors: owning pointers, the packed-float adaptor, our navigation's
// crowd tuning restated in library terms, and a dtNavMesh loaded from a NavMesh's baked tile. The
// benchmarks link Detour themselves; the engine keeps its own Detour code to itself. The tuning below
// must match platform/navigation's crowd set-up, or the floor would steer differently from us.
#include <DetourCrowd.h>
#include <DetourNavMesh.h>

#include <cstring>
#include <memory>
#include <stdexcept>
#include <vector>

#include "platform/math/vec3.hpp"
#include "platform/navigation/nav_agent.hpp"
#include "platform/navigation/navmesh.hpp"

namespace bench {

struct DetourFree {
    void operator()(dtNavMesh* p) const { dtFreeNavMesh(p); }
    void operator()(dtCrowd* p) const { dtFreeCrowd(p); }
};
using BareNavMeshPtr = std::unique_ptr<dtNavMesh, DetourFree>;
using BareCrowdPtr = std::unique_ptr<dtCrowd, DetourFree>;

// Detour uses the engine's axes (y up), as three packed floats.
struct Float3 {
    float v[3];
    explicit Float3(engine::Vec3 p) : v{p.x, p.y, p.z} {}
    operator const float*() const { return v; }
    operator float*() { return v; }
};

// The same mesh as `mesh`, owned by the bare library.
inline BareNavMeshPtr LoadBareNavMesh(const engine::NavMesh& mesh) {
    const std::vector<unsigned char> tile = mesh.TileData();
    if (tile.empty()) throw std::runtime_error("bare Detour: the nav mesh has no baked tile");
    auto* data = static_cast<unsigned char*>(dtAlloc(static_cast<int>(tile.size()), DT_ALLOC_PERM));
    std::memcpy(data, tile.data(), tile.size());
    BareNavMeshPtr bare(dtAllocNavMesh());
    if (dtStatusFailed(bare->init(data, static_cast<int>(tile.size()), DT_TILE_FREE_DATA))) {
        dtFree(data);
        throw std::runtime_error("bare Detour: the baked tile would not load");
    }
    return bare;
}

// The avoidance presets of our crowd: slots 0..3 are Low, Medium, Good and High.
inline void ApplyAvoidancePresets(dtCrowd& crowd) {
    struct Preset {
        unsigned char divs, rings, depth;
    };
    static constexpr Preset kPresets[] = {{5, 2, 1}, {5, 2, 2}, {7, 2, 3}, {7, 3, 3}};
    dtObstacleAvoidanceParams params = *crowd.getObstacleAvoidanceParams(0);
    for (int i = 0; i < 4; ++i) {
        params.velBias = 0.5f;
        params.adaptiveDivs = kPresets[i].divs;
        params.adaptiveRings = kPresets[i].rings;
        params.adaptiveDepth = kPresets[i].depth;
        crowd.setObstacleAvoidanceParams(i, &params);
    }
}

// One agent as our crowd configures it.
inline dtCrowdAgentParams MakeCrowdAgentParams(float radius, float height, float acceleration, float speed,
                                               engine::NavAvoidance avoidance) {
    dtCrowdAgentParams p{};
    p.radius = radius;
    p.height = height;
    p.maxAcceleration = acceleration;
    p.maxSpeed = speed;
    p.collisionQueryRange = radius * 12.0f;
    p.pathOptimizationRange = radius * 30.0f;
    p.separationWeight = 2.0f;
    p.updateFlags =
        DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO | DT_CROWD_SEPARATION;
    if (avoidance != engine::NavAvoidance::None) {
        p.updateFlags |= DT_CROWD_OBSTACLE_AVOIDANCE;
        p.obstacleAvoidanceType = static_cast<unsigned char>(static_cast<int>(avoidance) - 1);
    }
    p.queryFilterType = 0;
    return p;
}

}  // namespace bench
