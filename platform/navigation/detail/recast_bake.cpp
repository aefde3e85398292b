/*
 * Turns a list of triangles into one packed Detour tile. ValidateBuildSettings screens the
 * settings; BakeTile calls it first and then runs the Recast stages in a fixed order: voxel grid,
 * walkability filters, compact grid, erosion, regions, contours, polygons, height detail, and last
 * the Detour packing. Later stages read what earlier ones produced, so the order can't be changed
 * freely. One CapturingContext is passed through the Recast stages, and StepFailed combines its
 * last error with the name of the stage that gave up.
 */
#include "platform/navigation/detail/recast_bake.hpp"

#include <DetourNavMeshBuilder.h>

#include <cmath>
#include <cstdio>
#include <limits>

namespace engine::detail {
namespace {

// Recast reports why a step failed only through its log; keep the last error line for the message.
class CapturingContext : public rcContext {
public:
    // Logging is switched on in the base class because rcContext drops messages otherwise and
    // doLog would not run; timers are off since nothing here reads them.
    CapturingContext() : rcContext(true) { enableTimer(false); }
    const std::string& LastError() const { return lastError_; }

protected:
    void doLog(const rcLogCategory category, const char* msg, const int len) override {
        if (category == RC_LOG_ERROR) lastError_.assign(msg, static_cast<std::size_t>(len));
    }

private:
    std::string lastError_;
};

// A single tile keeps its grid in memory at once; past this many cells a side the grid alone is tens
// of megabytes, far more than any arena needs.
constexpr int kMaxCellsPerSide = 2048;
constexpr unsigned short kWalkFlag = 1;

std::string StepFailed(const char* step, const CapturingContext& ctx) {
    std::string msg = std::string("navigation mesh build: ") + step + " failed";
    if (!ctx.LastError().empty()) msg += " (" + ctx.LastError() + ")";
    return msg;
}

// The isfinite test matters for infinity, which would pass the comparison alone; NaN fails either
// way.
bool Positive(float v) {
    return std::isfinite(v) && v > 0.0f;
}
bool NonNegative(float v) {
    return std::isfinite(v) && v >= 0.0f;
}

}  // namespace

// Returns an empty string when the settings are usable, otherwise a message for the first bad
// entry in table order. The tests run while the table is filled, so the loop only looks for the
// first false.
std::string ValidateBuildSettings(const NavMeshBuildSettings& s) {
    struct Check {
        const char* name;
        float value;
        bool ok;
    };
    const Check checks[] = {
        {"agentRadius", s.agentRadius, NonNegative(s.agentRadius)},
        {"agentHeight", s.agentHeight, Positive(s.agentHeight)},
        {"agentMaxClimb", s.agentMaxClimb, NonNegative(s.agentMaxClimb)},
        {"agentMaxSlope", s.agentMaxSlope, NonNegative(s.agentMaxSlope) && s.agentMaxSlope < 90.0f},
        {"cellSize", s.cellSize, Positive(s.cellSize)},
        {"cellHeight", s.cellHeight, Positive(s.cellHeight)},
        {"minRegionArea", s.minRegionArea, NonNegative(s.minRegionArea)},
        {"mergeRegionArea", s.mergeRegionArea, NonNegative(s.mergeRegionArea)},
        {"maxEdgeLength", s.maxEdgeLength, NonNegative(s.maxEdgeLength)},
        {"maxEdgeError", s.maxEdgeError, NonNegative(s.maxEdgeError)},
        {"detailSampleDistance", s.detailSampleDistance, NonNegative(s.detailSampleDistance)},
        {"detailSampleMaxError", s.detailSampleMaxError, NonNegative(s.detailSampleMaxError)},
    };
    for (const Check& c : checks) {
        if (!c.ok) {
            char buf[160];
            std::snprintf(buf, sizeof buf, "navigation mesh build: setting %s = %g is out of range", c.name,
                          static_cast<double>(c.value));
            return buf;
        }
    }
    // This compares the unrounded ratio, so it is stricter than the ceil in BakeTile: height 0.5
    // with cellHeight 0.2 gives 2.5 and is refused, although it would round up to 3 steps.
    if (s.agentHeight / s.cellHeight < 3.0f)
        return "navigation mesh build: agentHeight must span at least 3 cellHeight steps";
    return {};
}

NavResult<BakedTile> BakeTile(const std::vector<float>& vertices, const std::vector<int>& indices,
                              const NavMeshBuildSettings& s) {
    using Result = NavResult<BakedTile>;
    if (std::string err = ValidateBuildSettings(s); !err.empty()) return Result::Fail(err);
    const int nverts = static_cast<int>(vertices.size() / 3);
    const int ntris = static_cast<int>(indices.size() / 3);
    if (ntris == 0) return Result::Fail("navigation mesh build: no geometry was added");

    rcConfig cfg{};
    cfg.cs = s.cellSize;
    cfg.ch = s.cellHeight;
    cfg.walkableSlopeAngle = s.agentMaxSlope;
    // Rounding goes against the agent: headroom and radius up, climb down, so coarse cells don't
    // overstate what it can do. With cellHeight 0.25 and cellSize 0.3, height 1.9 becomes 8 steps
    // (7.6), climb 0.4 becomes 1 (1.6) and radius 0.5 becomes 2 cells (1.67).
    cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / s.cellHeight));
    cfg.walkableClimb = static_cast<int>(std::floor(s.agentMaxClimb / s.cellHeight));
    cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / s.cellSize));
    cfg.maxEdgeLen = static_cast<int>(s.maxEdgeLength / s.cellSize);
    cfg.maxSimplificationError = s.maxEdgeError;
    cfg.minRegionArea = static_cast<int>(s.minRegionArea / (s.cellSize * s.cellSize));
    cfg.mergeRegionArea = static_cast<int>(s.mergeRegionArea / (s.cellSize * s.cellSize));
    // Six is Detour's own limit (DT_VERTS_PER_POLYGON); dtCreateNavMeshData refuses a mesh with
    // more.
    cfg.maxVertsPerPoly = 6;
    // The setting counts in cells and Recast accepts either 0 or at least 0.9 of them, so smaller
    // values switch the extra height samples off.
    cfg.detailSampleDist = s.detailSampleDistance < 0.9f ? 0.0f : s.cellSize * s.detailSampleDistance;
    cfg.detailSampleMaxError = s.cellHeight * s.detailSampleMaxError;
    rcCalcBounds(vertices.data(), nverts, cfg.bmin, cfg.bmax);
    // Room above the highest surface for the agent to stand on it.
    cfg.bmax[1] += s.agentHeight;

    const float spanX = (cfg.bmax[0] - cfg.bmin[0]) / cfg.cs;
    const float spanZ = (cfg.bmax[2] - cfg.bmin[2]) / cfg.cs;
    // Written as a negated test so that a NaN span is refused as well, and placed before
    // rcCalcGridSize converts the spans to integers and the grid is allocated.
    if (!(spanX <= kMaxCellsPerSide && spanZ <= kMaxCellsPerSide)) {
        char buf[200];
        std::snprintf(buf, sizeof buf,
                      "navigation mesh build: the geometry spans %.0f x %.0f cells, more than the %d a side "
                      "one tile allows; raise cellSize",
                      static_cast<double>(spanX), static_cast<double>(spanZ), kMaxCellsPerSide);
        return Result::Fail(buf);
    }
    rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);
    // The size is rounded to the nearest cell, so geometry less than half a cell wide on either
    // axis ends here.
    if (cfg.width < 1 || cfg.height < 1)
        return Result::Fail("navigation mesh build: the geometry has no horizontal extent");

    CapturingContext ctx;
    RcHeightfieldPtr solid(rcAllocHeightfield());
    if (!solid ||
        !rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch))
        return Result::Fail(StepFailed("creating the voxel grid", ctx));

    // Triangles start as RC_NULL_AREA and rcMarkWalkableTriangles changes only those within the
    // slope limit. Steep ones are still rasterized, so walls block movement without becoming
    // ground.
    std::vector<unsigned char> areas(static_cast<std::size_t>(ntris), RC_NULL_AREA);
    rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, vertices.data(), nverts, indices.data(), ntris,
                            areas.data());
    if (!rcRasterizeTriangles(&ctx, vertices.data(), nverts, indices.data(), areas.data(), ntris, *solid,
                              cfg.walkableClimb))
        return Result::Fail(StepFailed("rasterizing triangles", ctx));

    // This pass can make spans walkable, such as kerbs within the climb height, while the next two
    // only take walkability away. Running it first lets them test the spans it added.
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);

    RcCompactPtr chf(rcAllocCompactHeightfield());
    if (!chf || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *chf))
        return Result::Fail(StepFailed("compacting the voxel grid", ctx));
    solid.reset();
    // Erosion pulls the walkable area back from walls and edges by the radius, so later queries
    // can treat the agent as a point.
    if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf))
        return Result::Fail(StepFailed("eroding by the agent radius", ctx));

    // Watershed partitioning grows regions from the distance field, which therefore has to exist
    // first; the monotone variant sweeps without one.
    if (s.partition == NavPartition::Watershed) {
        if (!rcBuildDistanceField(&ctx, *chf))
            return Result::Fail(StepFailed("building the distance field", ctx));
        if (!rcBuildRegions(&ctx, *chf, 0, cfg.minRegionArea, cfg.mergeRegionArea))
            return Result::Fail(StepFailed("building regions", ctx));
    } else if (!rcBuildRegionsMonotone(&ctx, *chf, 0, cfg.minRegionArea, cfg.mergeRegionArea)) {
        return Result::Fail(StepFailed("building regions", ctx));
    }

    RcContourSetPtr contours(rcAllocContourSet());
    if (!contours || !rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *contours))
        return Result::Fail(StepFailed("tracing contours", ctx));
    RcPolyMeshPtr pmesh(rcAllocPolyMesh());
    if (!pmesh || !rcBuildPolyMesh(&ctx, *contours, cfg.maxVertsPerPoly, *pmesh))
        return Result::Fail(StepFailed("building polygons", ctx));
    RcPolyMeshDetailPtr dmesh(rcAllocPolyMeshDetail());
    if (!dmesh ||
        !rcBuildPolyMeshDetail(&ctx, *pmesh, *chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *dmesh))
        return Result::Fail(StepFailed("building the height detail", ctx));

    if (pmesh->npolys == 0)
        return Result::Fail(
            "navigation mesh build: no walkable surface is left (is there a floor wide enough for the agent "
            "radius, with room for its height?)");
    // Polygon vertex indices are 16 bits wide with 0xffff reserved as the null index. Detour would
    // refuse such a mesh too, but without saying why.
    if (pmesh->nverts >= 0xffff)
        return Result::Fail("navigation mesh build: too many polygon vertices for one tile; raise cellSize");

    BakedTile tile;
    tile.polygonCount = pmesh->npolys;
    tile.walkableMin[0] = tile.walkableMin[1] = tile.walkableMin[2] = std::numeric_limits<float>::max();
    tile.walkableMax[0] = tile.walkableMax[1] = tile.walkableMax[2] = std::numeric_limits<float>::lowest();
    for (int i = 0; i < pmesh->npolys; ++i) {
        // Every polygon left is walkable ground; one flag lets query filters include it.
        if (pmesh->areas[i] == RC_WALKABLE_AREA) pmesh->flags[i] = kWalkFlag;
    }
    // The bounds use detail vertices since these are in world units, whereas pmesh vertices are
    // grid coordinates.
    for (int i = 0; i < dmesh->nverts; ++i) {
        for (int k = 0; k < 3; ++k) {
            tile.walkableMin[k] = std::fmin(tile.walkableMin[k], dmesh->verts[i * 3 + k]);
            tile.walkableMax[k] = std::fmax(tile.walkableMax[k], dmesh->verts[i * 3 + k]);
        }
    }

    // These fields borrow the arrays of pmesh and dmesh, which must stay alive until
    // dtCreateNavMeshData has copied them. The walkable sizes are given in world units, unlike the
    // cell counts in cfg.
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
    params.walkableHeight = s.agentHeight;
    params.walkableRadius = s.agentRadius;
    params.walkableClimb = s.agentMaxClimb;
    rcVcopy(params.bmin, pmesh->bmin);
    rcVcopy(params.bmax, pmesh->bmax);
    params.cs = cfg.cs;
    params.ch = cfg.ch;
    params.buildBvTree = true;

    unsigned char* data = nullptr;
    int size = 0;
    if (!dtCreateNavMeshData(&params, &data, &size))
        return Result::Fail("navigation mesh build: Detour could not pack the polygons into a tile");
    tile.data.reset(data);
    tile.size = size;
    return Result::Ok(std::move(tile));
}

}  // namespace engine::detail
