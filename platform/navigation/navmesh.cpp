/*
 * Answers point, path and ray queries on a baked mesh through Detour. Each query rejects
 * non-finite input, snaps its points to polygons with findNearestPoly, where a zero reference
 * means nothing was found, and converts the result back to Vec3. FindPath and CastRay write their
 * polygons into the same pathPolys buffer in Impl, so a const call still changes shared state and
 * two must not overlap.
 */
#include "platform/navigation/navmesh.hpp"

#include <cfloat>
#include <cmath>

#include "platform/navigation/detail/navmesh_impl.hpp"

namespace engine {
namespace {

using detail::Float3;
using detail::ToVec3;

bool Finite(Vec3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

}  // namespace

NavMesh::NavMesh(BuildKey, std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
// Defined here because deleting Impl through the unique_ptr needs its complete type, which the
// header only declares.
NavMesh::~NavMesh() = default;

const NavMeshBuildSettings& NavMesh::Settings() const {
    return impl_->settings;
}
Bounds NavMesh::WalkableBounds() const {
    return impl_->walkableBounds;
}
int NavMesh::PolygonCount() const {
    return impl_->polygonCount;
}

Vec3 NavMesh::QueryExtents() const {
    // Four agent radii, but at least 1: radius 0.5 gives 2, while radius 0.2 would give 0.8 and is
    // raised to 1.
    const float horizontal = std::fmax(1.0f, impl_->settings.agentRadius * 4.0f);
    return {horizontal, impl_->settings.agentHeight, horizontal};
}

std::optional<NavSample> NavMesh::SamplePosition(Vec3 position, float maxDistance) const {
    // The negated comparison also rejects NaN, which a plain maxDistance < 0 would let through.
    if (!Finite(position) || !(maxDistance >= 0.0f) || !std::isfinite(maxDistance)) return std::nullopt;
    Float3 center(position), extents(Vec3::One() * maxDistance), nearest(position);
    dtPolyRef ref = 0;
    impl_->query->findNearestPoly(center, extents, &impl_->filter, &ref, nearest);
    if (!ref) return std::nullopt;
    Vec3 p = ToVec3(nearest);
    // The search box is a cube; keep only what lies inside the sphere the caller asked for.
    const float d = Vec3::Distance(p, position);
    // With maxDistance 1, a point offset by 0.8 in both x and z is inside the cube but about 1.13
    // away, so it is dropped.
    if (d > maxDistance) return std::nullopt;
    return NavSample{p, d};
}

// Searches only one cell size sideways, then requires the point to be over the polygon or within
// the edge tolerance, and the surface to be near enough in height. Beside an edge, 0.005 away
// passes and 0.02 does not.
bool NavMesh::IsOnMesh(Vec3 position, float maxVerticalDistance) const {
    if (!Finite(position) || !(maxVerticalDistance >= 0.0f)) return false;
    const float horizontal = impl_->settings.cellSize;
    Float3 center(position), extents(Vec3(horizontal, maxVerticalDistance, horizontal)), nearest(position);
    dtPolyRef ref = 0;
    bool over = false;
    impl_->query->findNearestPoly(center, extents, &impl_->filter, &ref, nearest, &over);
    // A point on a polygon's edge counts as on the mesh: crowd agents stand on edges when pressed to walls.
    constexpr float kEdgeTolerance = 0.01f;
    const bool overOrOnEdge =
        over || std::hypot(nearest[0] - position.x, nearest[2] - position.z) <= kEdgeTolerance;
    return ref && overOrOnEdge && std::fabs(nearest[1] - position.y) <= maxVerticalDistance;
}

NavPathStatus NavMesh::FindPath(Vec3 from, Vec3 to, std::vector<Vec3>& corners) const {
    // Cleared before the checks, so an Invalid result leaves no corners from an earlier call.
    corners.clear();
    if (!Finite(from) || !Finite(to)) return NavPathStatus::Invalid;
    Impl& m = *impl_;
    Float3 extents(QueryExtents()), start(from), end(to), startOn(from), endOn(to);
    dtPolyRef startRef = 0, endRef = 0;
    m.query->findNearestPoly(start, extents, &m.filter, &startRef, startOn);
    m.query->findNearestPoly(end, extents, &m.filter, &endRef, endOn);
    if (!startRef || !endRef) return NavPathStatus::Invalid;

    int npolys = 0;
    const dtStatus status = m.query->findPath(startRef, endRef, startOn, endOn, &m.filter, m.pathPolys.data(),
                                              &npolys, Impl::kMaxPathPolygons);
    if (dtStatusFailed(status) || npolys == 0) return NavPathStatus::Invalid;
    // A path cut off at kMaxPathPolygons also ends on a polygon other than endRef, and so counts
    // as partial.
    const bool partial = m.pathPolys[npolys - 1] != endRef || dtStatusDetail(status, DT_PARTIAL_RESULT);
    // A partial path ends at the point of its last polygon nearest the destination.
    if (partial) m.query->closestPointOnPoly(m.pathPolys[npolys - 1], endOn, endOn, nullptr);

    int ncorners = 0;
    m.query->findStraightPath(startOn, endOn, m.pathPolys.data(), npolys, m.straightPath.data(), nullptr,
                              nullptr, &ncorners, Impl::kMaxPathPolygons);
    corners.reserve(static_cast<std::size_t>(ncorners));
    // Corners are packed as three floats each, so corner 2 starts at index 6.
    for (int i = 0; i < ncorners; ++i)
        corners.push_back(ToVec3(&m.straightPath[static_cast<std::size_t>(i) * 3]));
    return partial ? NavPathStatus::Partial : NavPathStatus::Complete;
}

NavRayHit NavMesh::CastRay(Vec3 from, Vec3 to) const {
    NavRayHit result;
    // The early returns below report a hit at the unsnapped start, with zero normal and zero
    // distance.
    result.position = from;
    if (!Finite(from) || !Finite(to)) {
        result.hit = true;
        return result;
    }
    Impl& m = *impl_;
    Float3 extents(QueryExtents()), start(from), startOn(from);
    dtPolyRef startRef = 0;
    m.query->findNearestPoly(start, extents, &m.filter, &startRef, startOn);
    if (!startRef) {
        // Nowhere to walk from: the walk ends before it starts.
        result.hit = true;
        return result;
    }
    Vec3 s = ToVec3(startOn);
    // The end takes the start's height because the ray is cast in the ground plane; the target's
    // own y plays no part.
    Vec3 e{to.x, s.y, to.z};
    Float3 end(e), normal(Vec3::Zero());
    float t = 0.0f;
    int npolys = 0;
    m.query->raycast(startRef, startOn, end, &m.filter, &t, normal, m.pathPolys.data(), &npolys,
                     Impl::kMaxPathPolygons);
    // Detour gives t as a fraction of the ray, and a huge value when no wall was met. From x 0 to
    // x 10, t 0.3 stops at x 3.
    result.hit = t <= 1.0f;
    Vec3 stop = result.hit ? Vec3::LerpUnclamped(s, e, t) : e;
    // The ray runs in the ground plane; lift the stopping point onto the surface it reached.
    if (npolys > 0) {
        Float3 p(stop);
        float h = stop.y;
        // The last polygon visited supplies the height; if that lookup fails, the start's height
        // stays.
        if (dtStatusSucceed(m.query->getPolyHeight(m.pathPolys[static_cast<std::size_t>(npolys - 1)], p, &h)))
            stop.y = h;
    }
    result.position = stop;
    result.normal = result.hit ? ToVec3(normal) : Vec3::Zero();
    // Measured in a straight line from the snapped start, height included: 3 along the ground with
    // a rise of 4 gives 5.
    result.distance = Vec3::Distance(s, stop);
    return result;
}

}  // namespace engine
