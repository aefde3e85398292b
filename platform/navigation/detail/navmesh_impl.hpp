#pragma once
// The Detour side of a NavMesh, for the navigation sources and for benchmarks that compare against the
// bare library on the same mesh. Game code never includes this.
#include "platform/navigation/detail/detour_ptr.hpp"
#include "platform/navigation/navmesh.hpp"

namespace engine {

struct NavMesh::Impl {
    static constexpr int kMaxSearchNodes = 2048;
    static constexpr int kMaxPathPolygons = 256;

    NavMeshBuildSettings settings;
    Bounds walkableBounds;
    int polygonCount = 0;
    detail::DtNavMeshPtr mesh;
    detail::DtQueryPtr query;
    dtQueryFilter filter;
    // Scratch for FindPath and CastRay, sized once.
    std::vector<dtPolyRef> pathPolys = std::vector<dtPolyRef>(kMaxPathPolygons);
    std::vector<float> straightPath = std::vector<float>(kMaxPathPolygons * 3);
};

namespace detail {

struct NavMeshAccess {
    static dtNavMesh* Mesh(const NavMesh& m) { return m.impl_->mesh.get(); }
    static const dtQueryFilter& Filter(const NavMesh& m) { return m.impl_->filter; }
};

}  // namespace detail
}  // namespace engine
