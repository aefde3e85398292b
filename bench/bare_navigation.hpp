/*
 * Collects boxes and quads into one triangle soup, runs it through Recast's voxel pipeline and
 * packs the result as a Detour navigation mesh for a crowd to walk on. A caller fills
 * BareTriangles first, since BakeBare reads the lists once and keeps no link to them. The crowd
 * half is two separate steps that must agree: the agent parameters name an avoidance slot by
 * number, and the presets fill that slot. A dtCrowd only points at its mesh, so the BareNavMesh
 * must outlive any crowd initialised with it.
 */
#pragma once
// The bare-library navigation the benchmarks' floors stand on: triangles baked into one Detour tile with
// Recast at the engine's default settings, and DetourCrowd set up as the engine sets its agents up (the
// same avoidance presets, ranges and flags). Nothing here goes through the engine.
#include <cmath>
#include <memory>
#include <stdexcept>
#include <vector>

#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourNavMeshQuery.h>
#include <Recast.h>

#include "platform/math/mat4.hpp"
#include "platform/math/vec3.hpp"

namespace bench {

// Detour allocates through its own dtAlloc hooks, so a plain delete would not match; the same
// holds for the mesh below.
struct CrowdDeleter {
    void operator()(dtCrowd* c) const { dtFreeCrowd(c); }
};
struct NavMeshDeleter {
    void operator()(dtNavMesh* m) const { dtFreeNavMesh(m); }
};
using BareCrowd = std::unique_ptr<dtCrowd, CrowdDeleter>;
using BareNavMesh = std::unique_ptr<dtNavMesh, NavMeshDeleter>;

// Walkable and blocking geometry as triangles facing out, as Recast reads them.
struct BareTriangles {
    // Three floats per vertex; `tris` holds three vertex indices per triangle, counted in vertices
    // and not in floats.
    std::vector<float> verts;
    std::vector<int> tris;

    // A box of `size` centred at `transform`'s origin, turned and placed by it.
    void AddBox(const engine::Mat4& transform, engine::Vec3 size) {
        const engine::Vec3 h = size * 0.5f;
        // Indices are relative to the whole soup: a second box after a first one starts at vertex
        // 8.
        const int base = static_cast<int>(verts.size() / 3);
        engine::Vec3 corners[8];
        for (int i = 0; i < 8; ++i) {
            // Bits 0, 1 and 2 of the corner number pick the +x, +y and +z side, so corner 6 is
            // (-x, +y, +z); kFaces relies on this numbering.
            corners[i] =
                transform.ApplyToPoint({(i & 1) ? h.x : -h.x, (i & 2) ? h.y : -h.y, (i & 4) ? h.z : -h.z});
            verts.insert(verts.end(), {corners[i].x, corners[i].y, corners[i].z});
        }
        const engine::Vec3 middle = transform.ApplyToPoint(engine::Vec3::Zero());
        // Each face's corners in a cycle, turned where needed so that (b - a) × (c - a) looks out.
        static constexpr int kFaces[6][4] = {{0, 2, 6, 4}, {1, 3, 7, 5}, {0, 1, 5, 4},
                                             {2, 3, 7, 6}, {0, 1, 3, 2}, {4, 5, 7, 6}};
        for (const auto& q : kFaces) {
            const engine::Vec3 a = corners[q[0]], b = corners[q[1]], c = corners[q[2]], d = corners[q[3]];
            // The winding is tested on the transformed corners, so it also holds under a mirroring
            // transform. For the unturned -x face {0, 2, 6, 4} the cross product points to +x
            // while the face lies towards -x, so the dot product is negative and the order becomes
            // 0, 4, 6, 2.
            const bool outward = engine::Vec3::Dot(engine::Vec3::Cross(b - a, c - a),
                                                   (a + b + c + d) * 0.25f - middle) >= 0.0f;
            const int o[4] = {q[0], outward ? q[1] : q[3], q[2], outward ? q[3] : q[1]};
            tris.insert(tris.end(),
                        {base + o[0], base + o[1], base + o[2], base + o[0], base + o[2], base + o[3]});
        }
    }
    // A flat rectangle of `size` (x, z) at `transform`, facing up.
    void AddQuad(const engine::Mat4& transform, float sizeX, float sizeZ) {
        const int base = static_cast<int>(verts.size() / 3);
        for (int i = 0; i < 4; ++i) {
            const engine::Vec3 p = transform.ApplyToPoint(
                {(i & 1) ? sizeX * 0.5f : -sizeX * 0.5f, 0, (i & 2) ? sizeZ * 0.5f : -sizeZ * 0.5f});
            verts.insert(verts.end(), {p.x, p.y, p.z});
        }
        // With corners numbered by x in bit 0 and z in bit 1, both triangles have a +y normal.
        // There is no winding test here, so the transform must keep that side up, or the slope
        // check will not mark the quad walkable.
        tris.insert(tris.end(), {base, base + 2, base + 3, base, base + 3, base + 1});
    }
};

// With these owners BakeBare can throw after any stage and still release every intermediate
// result.
struct HeightfieldDeleter {
    void operator()(rcHeightfield* h) const { rcFreeHeightField(h); }
};
struct CompactDeleter {
    void operator()(rcCompactHeightfield* h) const { rcFreeCompactHeightfield(h); }
};
struct ContoursDeleter {
    void operator()(rcContourSet* c) const { rcFreeContourSet(c); }
};
struct PolyMeshDeleter {
    void operator()(rcPolyMesh* m) const { rcFreePolyMesh(m); }
};
struct DetailDeleter {
    void operator()(rcPolyMeshDetail* m) const { rcFreePolyMeshDetail(m); }
};

// One tile baked as the engine's defaults bake it (agent 0.5 × 2, cells 0.2 × 0.1, watershed regions).
inline BareNavMesh BakeBare(const BareTriangles& geometry) {
    // The geometry must hold at least one vertex, because rcCalcBounds starts from the first one.
    const std::vector<float>& verts = geometry.verts;
    const std::vector<int>& tris = geometry.tris;
    const int nverts = static_cast<int>(verts.size() / 3), ntris = static_cast<int>(tris.size() / 3);

    const float radius = 0.5f, height = 2.0f, climb = 0.4f;
    rcConfig cfg{};
    cfg.cs = 0.2f;
    cfg.ch = 0.1f;
    cfg.walkableSlopeAngle = 45.0f;
    // Recast wants these in whole cells: height rounds up to 20 and climb down to 4, so neither
    // lets an agent through where it would not fit. Radius rounds up from 2.5 to 3 cells, which
    // erodes 0.6 units from every edge.
    cfg.walkableHeight = static_cast<int>(std::ceil(height / cfg.ch));
    cfg.walkableClimb = static_cast<int>(std::floor(climb / cfg.ch));
    cfg.walkableRadius = static_cast<int>(std::ceil(radius / cfg.cs));
    cfg.maxEdgeLen = static_cast<int>(12.0f / cfg.cs);
    cfg.maxSimplificationError = 1.3f;
    cfg.minRegionArea = static_cast<int>(2.0f / (cfg.cs * cfg.cs));
    cfg.mergeRegionArea = static_cast<int>(20.0f / (cfg.cs * cfg.cs));
    // Six is Detour's own limit per polygon; dtCreateNavMeshData refuses more.
    cfg.maxVertsPerPoly = 6;
    cfg.detailSampleDist = cfg.cs * 6.0f;
    cfg.detailSampleMaxError = cfg.ch * 1.0f;
    rcCalcBounds(verts.data(), nverts, cfg.bmin, cfg.bmax);
    // Adds headroom for an agent on the highest surface; it must follow rcCalcBounds, which
    // overwrites bmax.
    cfg.bmax[1] += height;
    rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);

    rcContext ctx(false);
    std::unique_ptr<rcHeightfield, HeightfieldDeleter> solid(rcAllocHeightfield());
    std::unique_ptr<rcCompactHeightfield, CompactDeleter> chf(rcAllocCompactHeightfield());
    std::unique_ptr<rcContourSet, ContoursDeleter> contours(rcAllocContourSet());
    std::unique_ptr<rcPolyMesh, PolyMeshDeleter> pmesh(rcAllocPolyMesh());
    std::unique_ptr<rcPolyMeshDetail, DetailDeleter> dmesh(rcAllocPolyMeshDetail());
    // Triangles too steep to walk keep RC_NULL_AREA but are still rasterized, which is how walls
    // block.
    std::vector<unsigned char> areas(static_cast<std::size_t>(ntris), RC_NULL_AREA);
    rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, verts.data(), nverts, tris.data(), ntris,
                            areas.data());
    // Each stage reads the previous one's output, and && stops at the first failure. The filters
    // return nothing, so the comma expression ends in true to keep the chain going.
    const bool built =
        rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch) &&
        rcRasterizeTriangles(&ctx, verts.data(), nverts, tris.data(), areas.data(), ntris, *solid,
                             cfg.walkableClimb) &&
        (rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid),
         rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid),
         rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid), true) &&
        rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *chf) &&
        rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf) && rcBuildDistanceField(&ctx, *chf) &&
        rcBuildRegions(&ctx, *chf, 0, cfg.minRegionArea, cfg.mergeRegionArea) &&
        rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *contours) &&
        rcBuildPolyMesh(&ctx, *contours, cfg.maxVertsPerPoly, *pmesh) &&
        rcBuildPolyMeshDetail(&ctx, *pmesh, *chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *dmesh);
    if (!built || pmesh->npolys == 0)
        throw std::runtime_error("bare floor: the arena's navigation mesh failed");
    // Detour's default query filter rejects polygons whose flags are 0, so without this no path
    // would be found.
    for (int i = 0; i < pmesh->npolys; ++i)
        if (pmesh->areas[i] == RC_WALKABLE_AREA) pmesh->flags[i] = 1;

    dtNavMeshCreateParams params{};
    params.verts = pmesh->verts;
    params.vertCount = pmesh->nverts;
    params.polys = pmesh->polys;
    params.polyAreas = pmesh->areas;
    params.polyFlags = pmesh->flags;
    params.polyCount = pmesh->npolys;
    params.nvp = pmesh->nvp;
    params.detailMeshes = dmesh->meshes;
    params.detailVerts = dmesh->verts;
    params.detailVertsCount = dmesh->nverts;
    params.detailTris = dmesh->tris;
    params.detailTriCount = dmesh->ntris;
    // These three are in world units, unlike the cell counts in cfg.
    params.walkableHeight = height;
    params.walkableRadius = radius;
    params.walkableClimb = climb;
    rcVcopy(params.bmin, pmesh->bmin);
    rcVcopy(params.bmax, pmesh->bmax);
    params.cs = cfg.cs;
    params.ch = cfg.ch;
    params.buildBvTree = true;
    unsigned char* data = nullptr;
    int size = 0;
    // The tile is a packed copy, so the Recast results may be freed on return.
    if (!dtCreateNavMeshData(&params, &data, &size))
        throw std::runtime_error("bare floor: tile packing failed");
    BareNavMesh mesh(dtAllocNavMesh());
    // DT_TILE_FREE_DATA hands the buffer to the mesh only when init succeeds; on failure it is
    // still ours to free.
    if (dtStatusFailed(mesh->init(data, size, DT_TILE_FREE_DATA))) {
        dtFree(data);
        throw std::runtime_error("bare floor: navigation mesh init failed");
    }
    return mesh;
}

// The crowd steered as the engine steers its agents: high-quality avoidance, the same ranges and flags.
inline dtCrowdAgentParams BareAgentParams(float radius, float height, float acceleration, float speed) {
    dtCrowdAgentParams p{};
    p.radius = radius;
    p.height = height;
    p.maxAcceleration = acceleration;
    p.maxSpeed = speed;
    // For a radius of 0.5 these ranges are 6 and 15 units.
    p.collisionQueryRange = radius * 12.0f;
    p.pathOptimizationRange = radius * 30.0f;
    p.separationWeight = 2.0f;
    p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO |
                    DT_CROWD_SEPARATION | DT_CROWD_OBSTACLE_AVOIDANCE;
    // Slot 3 holds the intended preset only once ApplyBareAvoidancePresets has run on the same
    // crowd.
    p.obstacleAvoidanceType = 3;
    return p;
}

// The engine's four avoidance presets in the crowd's slots 0..3; the bots use the last (most directions,
// rings and steps).
inline void ApplyBareAvoidancePresets(dtCrowd& crowd) {
    struct Preset {
        unsigned char divs, rings, depth;
    };
    static constexpr Preset kPresets[] = {{5, 2, 1}, {5, 2, 2}, {7, 2, 3}, {7, 3, 3}};
    // A copy of slot 0 supplies the fields not set below, so the crowd must already be
    // initialised. It has to be a copy, since the first pass overwrites slot 0 itself.
    dtObstacleAvoidanceParams avoid = *crowd.getObstacleAvoidanceParams(0);
    for (int i = 0; i < 4; ++i) {
        avoid.velBias = 0.5f;
        avoid.adaptiveDivs = kPresets[i].divs;
        avoid.adaptiveRings = kPresets[i].rings;
        avoid.adaptiveDepth = kPresets[i].depth;
        crowd.setObstacleAvoidanceParams(i, &avoid);
    }
}

}  // namespace bench
