#pragma once
// A baked navigation mesh and the spatial queries game code asks of it. Built by NavMeshBuilder at level
// load; immutable afterwards, shared by the crowds that walk on it.
//
// The queries share one search scratch area, so one mesh is queried from one thread at a time (the main
// thread, like everything else in a frame).
#include <memory>
#include <optional>
#include <vector>

#include "platform/math/bounds.hpp"
#include "platform/math/vec3.hpp"
#include "platform/navigation/navmesh_build_settings.hpp"

namespace engine {

namespace detail {
struct NavMeshAccess;
}

// The nearest point of the mesh to a query point.
struct NavSample {
    Vec3 position;
    float distance = 0.0f;
};

enum class NavPathStatus {
    Complete,  // the path ends at the destination
    Partial,   // the destination cannot be reached; the path ends at the nearest reachable point
    Invalid,   // start or destination is not near the mesh
};

// A walk along the mesh surface from a start towards an end, stopped by the first boundary edge.
struct NavRayHit {
    bool hit = false;  // true when a boundary was met before the end
    Vec3 position;     // where the walk stopped (the end itself when nothing was hit)
    Vec3 normal;       // the boundary's horizontal normal, pointing back at the start; zero if no hit
    float distance = 0.0f;
};

class NavMesh {
    struct Impl;

public:
    // Only the builder can make one; the key keeps the constructor usable by make_shared.
    class BuildKey {
        friend class NavMeshBuilder;
        BuildKey() = default;
    };
    NavMesh(BuildKey, std::unique_ptr<Impl> impl);
    ~NavMesh();
    NavMesh(const NavMesh&) = delete;
    NavMesh& operator=(const NavMesh&) = delete;

    const NavMeshBuildSettings& Settings() const;
    // The box around every walkable polygon.
    Bounds WalkableBounds() const;
    int PolygonCount() const;

    // The nearest point of the mesh within maxDistance of `position`, if any.
    std::optional<NavSample> SamplePosition(Vec3 position, float maxDistance) const;
    // Whether `position` lies over a polygon, with the surface at most maxVerticalDistance above or below.
    bool IsOnMesh(Vec3 position, float maxVerticalDistance = 0.5f) const;
    // Straight-line corners of the shortest path, start and end included, written into `corners` (its
    // capacity is reused). Start and destination are first snapped to the mesh within QueryExtents().
    NavPathStatus FindPath(Vec3 from, Vec3 to, std::vector<Vec3>& corners) const;
    // Walks the mesh surface from `from` (snapped to the mesh) towards `to`, projected on the ground.
    NavRayHit CastRay(Vec3 from, Vec3 to) const;
    // Half-size of the box searched when a path's ends are snapped to the mesh.
    Vec3 QueryExtents() const;

private:
    friend class NavMeshBuilder;
    friend struct detail::NavMeshAccess;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
