#pragma once
// Collects a level's static geometry as a world-space triangle soup and bakes it into a NavMesh with
// Recast. The whole level is one tile: an arena of about 40 × 40 units at a 0.2 cell is 200 × 200 cells,
// well inside what one tile holds, and a single tile needs no stitching.
//
// A bake takes milliseconds (about 6 to 13 ms for the test arena), so it belongs to level load, never to
// a frame. Movable and breakable objects are left out of the bake.
//
// A triangle faces up, and so can be walked on, when cross(b - a, c - a) points up. Adding bad geometry
// (out-of-range indices, non-finite coordinates) skips that piece and makes Build() fail with the first
// such error, naming the piece.
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/math/mat4.hpp"
#include "platform/math/vec2.hpp"
#include "platform/math/vec3.hpp"
#include "platform/navigation/nav_result.hpp"
#include "platform/navigation/navmesh.hpp"
#include "platform/navigation/navmesh_build_settings.hpp"

namespace engine {

class NavMeshBuilder {
public:
    // Triangles from world-space vertices and three indices per triangle. Returns false (and records the
    // error for Build) when the input is malformed.
    bool AddTriangles(std::span<const Vec3> vertices, std::span<const int> indices);
    // A mesh given in its object's local space, placed by `transform`. A mirroring transform keeps the
    // mesh's up faces up.
    bool AddMesh(const Mat4& transform, std::span<const Vec3> localVertices, std::span<const int> indices);
    // A box: the cube of side `size` around `center` in the object's local space, placed by `transform`
    // (as a box collider on an object would be).
    bool AddBox(const Mat4& transform, Vec3 center = Vec3::Zero(), Vec3 size = Vec3::One());
    // A flat rectangle of size.x × size.y in the object's local xz plane, centred on its origin and facing
    // its local up.
    bool AddQuad(const Mat4& transform, Vec2 size);

    int TriangleCount() const { return static_cast<int>(indices_.size() / 3); }
    int VertexCount() const { return static_cast<int>(vertices_.size() / 3); }
    void Clear();

    NavResult<std::shared_ptr<const NavMesh>> Build(const NavMeshBuildSettings& settings) const;

private:
    bool Reject(std::string message);
    void Append(Vec3 v);

    std::vector<float> vertices_;  // x, y, z per vertex, as Recast takes them
    std::vector<int> indices_;
    int pieces_ = 0;  // how many Add calls so far, to name the bad one
    std::string firstError_;
};

}  // namespace engine
