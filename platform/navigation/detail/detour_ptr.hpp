#pragma once
// Owning pointers for the Recast and Detour objects, which come from the libraries' own allocators and
// must go back through their matching free functions.
#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>
#include <Recast.h>

#include <memory>

#include "platform/math/vec3.hpp"

namespace engine::detail {

template <auto FreeFn>
struct LibraryFree {
    template <class T>
    void operator()(T* p) const {
        FreeFn(p);
    }
};

using DtNavMeshPtr = std::unique_ptr<dtNavMesh, LibraryFree<dtFreeNavMesh>>;
using DtQueryPtr = std::unique_ptr<dtNavMeshQuery, LibraryFree<dtFreeNavMeshQuery>>;
using DtCrowdPtr = std::unique_ptr<dtCrowd, LibraryFree<dtFreeCrowd>>;
using RcHeightfieldPtr = std::unique_ptr<rcHeightfield, LibraryFree<rcFreeHeightField>>;
using RcCompactPtr = std::unique_ptr<rcCompactHeightfield, LibraryFree<rcFreeCompactHeightfield>>;
using RcContourSetPtr = std::unique_ptr<rcContourSet, LibraryFree<rcFreeContourSet>>;
using RcPolyMeshPtr = std::unique_ptr<rcPolyMesh, LibraryFree<rcFreePolyMesh>>;
using RcPolyMeshDetailPtr = std::unique_ptr<rcPolyMeshDetail, LibraryFree<rcFreePolyMeshDetail>>;

// Tile data from dtCreateNavMeshData, until a dtNavMesh takes it over.
struct DtDataFree {
    void operator()(unsigned char* p) const { dtFree(p); }
};
using DtDataPtr = std::unique_ptr<unsigned char, DtDataFree>;

// Both libraries use the same axes as the engine (y up), as three packed floats.
struct Float3 {
    float v[3];
    explicit Float3(Vec3 p) : v{p.x, p.y, p.z} {}
    operator const float*() const { return v; }
    operator float*() { return v; }
};
inline Vec3 ToVec3(const float* p) {
    return {p[0], p[1], p[2]};
}

}  // namespace engine::detail
