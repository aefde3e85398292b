/*
 * Gathers triangles, meshes, boxes and quads into one flat vertex and index list, then bakes that
 * list and wraps the result for Detour. The mesh, box and quad methods work out world positions
 * and winding, and AddTriangles does the storing. A bad piece leaves the lists untouched but sets
 * firstError_, after which Build refuses until Clear. Build changes nothing in the builder, so the
 * same geometry can be baked again with other settings.
 */
#include "platform/navigation/navmesh_builder.hpp"

#include <cmath>
#include <cstdio>

#include "platform/navigation/detail/navmesh_impl.hpp"
#include "platform/navigation/detail/recast_bake.hpp"

namespace engine {
namespace {

bool Finite(Vec3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

std::string Describe(int piece, const char* kind, const char* what) {
    char buf[200];
    std::snprintf(buf, sizeof buf, "navigation geometry #%d (%s): %s", piece, kind, what);
    return buf;
}

}  // namespace

bool NavMeshBuilder::Reject(std::string message) {
    if (firstError_.empty()) firstError_ = std::move(message);
    return false;
}

void NavMeshBuilder::Append(Vec3 v) {
    vertices_.push_back(v.x);
    vertices_.push_back(v.y);
    vertices_.push_back(v.z);
}

bool NavMeshBuilder::AddTriangles(std::span<const Vec3> vertices, std::span<const int> indices) {
    // Taken before the checks so that a rejected piece still uses up its number: if the second
    // call fails it is #1, and the third is still #2.
    const int piece = pieces_++;
    if (indices.size() % 3 != 0)
        return Reject(Describe(piece, "triangles", "the index count is not a multiple of 3"));
    for (std::size_t i = 0; i < vertices.size(); ++i) {
        if (!Finite(vertices[i])) {
            char what[80];
            std::snprintf(what, sizeof what, "vertex %zu is not a finite number", i);
            return Reject(Describe(piece, "triangles", what));
        }
    }
    for (std::size_t i = 0; i < indices.size(); ++i) {
        if (indices[i] < 0 || static_cast<std::size_t>(indices[i]) >= vertices.size()) {
            char what[120];
            std::snprintf(what, sizeof what, "index %zu is %d, outside the %zu vertices", i, indices[i],
                          vertices.size());
            return Reject(Describe(piece, "triangles", what));
        }
    }
    // Callers count indices from their own first vertex, so each is shifted by what is already
    // stored: after one box (24 vertices), index 2 becomes 26. Must be read before the new
    // vertices go in.
    const int base = VertexCount();
    vertices_.reserve(vertices_.size() + vertices.size() * 3);
    for (Vec3 v : vertices) Append(v);
    indices_.reserve(indices_.size() + indices.size());
    for (int i : indices) indices_.push_back(base + i);
    return true;
}

bool NavMeshBuilder::AddMesh(const Mat4& transform, std::span<const Vec3> localVertices,
                             std::span<const int> indices) {
    std::vector<Vec3> world;
    world.reserve(localVertices.size());
    for (Vec3 v : localVertices) world.push_back(transform.ApplyToPoint(v));
    const Vec3 x = transform.ApplyToVector(Vec3::Right()), y = transform.ApplyToVector(Vec3::Up()),
               z = transform.ApplyToVector(Vec3::Forward());
    // The triple product of the transformed axes goes negative under a mirror, such as a scale of
    // -1 on one axis; two mirrored axes cancel out. A count that isn't a multiple of 3 is passed
    // on unflipped, because the swap loop would run past the end, and AddTriangles rejects it.
    if (Vec3::Dot(Vec3::Cross(x, y), z) >= 0.0f || indices.size() % 3 != 0)
        return AddTriangles(world, indices);
    // A mirror turns every triangle inside out; swapping two corners turns it back.
    std::vector<int> flipped(indices.begin(), indices.end());
    for (std::size_t i = 0; i < flipped.size(); i += 3) std::swap(flipped[i + 1], flipped[i + 2]);
    return AddTriangles(world, flipped);
}

bool NavMeshBuilder::AddBox(const Mat4& transform, Vec3 center, Vec3 size) {
    // Only read here: AddTriangles advances the counter for a good box and the failure branch
    // below for a bad one, so a box counts once.
    const int piece = pieces_;
    Vec3 corners[8];
    for (int i = 0; i < 8; ++i) {
        // Bits 0, 1 and 2 of i pick the x, y and z side: corner 5 (binary 101) is at +x, -y, +z.
        // kFaces relies on this numbering.
        Vec3 unit{(i & 1) ? 0.5f : -0.5f, (i & 2) ? 0.5f : -0.5f, (i & 4) ? 0.5f : -0.5f};
        corners[i] = transform.ApplyToPoint(center + Vec3::Scale(unit, size));
        if (!Finite(corners[i])) {
            ++pieces_;
            return Reject(Describe(piece, "box", "the transform gives non-finite corners"));
        }
    }
    // Each face as four corners around it; the winding is fixed below so the face looks outwards whatever
    // the transform does (a mirroring scale flips it).
    static constexpr int kFaces[6][4] = {{0, 2, 3, 1}, {4, 5, 7, 6}, {0, 1, 5, 4},
                                         {2, 6, 7, 3}, {0, 4, 6, 2}, {1, 3, 7, 5}};
    const Vec3 middle = transform.ApplyToPoint(center);
    Vec3 verts[24];
    int tris[36];
    for (int f = 0; f < 6; ++f) {
        const int* q = kFaces[f];
        Vec3 a = corners[q[0]], b = corners[q[1]], c = corners[q[2]];
        Vec3 faceMiddle = (corners[q[0]] + corners[q[1]] + corners[q[2]] + corners[q[3]]) * 0.25f;
        // Compares the face's normal with the direction from the box centre to the face; when they
        // disagree, the four corners are taken in reverse.
        const bool outward = Vec3::Dot(Vec3::Cross(b - a, c - a), faceMiddle - middle) >= 0.0f;
        for (int k = 0; k < 4; ++k) verts[f * 4 + k] = corners[q[outward ? k : 3 - k]];
        const int t[6] = {0, 1, 2, 0, 2, 3};
        for (int k = 0; k < 6; ++k) tris[f * 6 + k] = f * 4 + t[k];
    }
    return AddTriangles(verts, tris);
}

bool NavMeshBuilder::AddQuad(const Mat4& transform, Vec2 size) {
    const float hx = size.x * 0.5f, hz = size.y * 0.5f;
    Vec3 verts[4] = {transform.ApplyToPoint({-hx, 0, -hz}), transform.ApplyToPoint({-hx, 0, hz}),
                     transform.ApplyToPoint({hx, 0, hz}), transform.ApplyToPoint({hx, 0, -hz})};
    // Face the transformed local up, whatever mirroring the transform carries.
    const Vec3 up = transform.ApplyToVector(Vec3::Up());
    // Swapping the second and fourth corners reverses the walk round the rectangle while the index
    // list stays the same. With an identity transform and size 4 × 2 the cross product is (0, 8,
    // 0), so nothing is swapped.
    if (Vec3::Dot(Vec3::Cross(verts[1] - verts[0], verts[2] - verts[0]), up) < 0.0f)
        std::swap(verts[1], verts[3]);
    const int tris[6] = {0, 1, 2, 0, 2, 3};
    return AddTriangles(verts, tris);
}

void NavMeshBuilder::Clear() {
    vertices_.clear();
    indices_.clear();
    pieces_ = 0;
    firstError_.clear();
}

NavResult<std::shared_ptr<const NavMesh>> NavMeshBuilder::Build(const NavMeshBuildSettings& settings) const {
    using Result = NavResult<std::shared_ptr<const NavMesh>>;
    if (!firstError_.empty()) return Result::Fail(firstError_);
    NavResult<detail::BakedTile> baked = detail::BakeTile(vertices_, indices_, settings);
    if (!baked) return Result::Fail(baked.error);

    auto impl = std::make_unique<NavMesh::Impl>();
    impl->settings = settings;
    impl->polygonCount = baked.value.polygonCount;
    impl->walkableBounds =
        Bounds::FromMinMax(detail::ToVec3(baked.value.walkableMin), detail::ToVec3(baked.value.walkableMax));
    impl->mesh.reset(dtAllocNavMesh());
    impl->query.reset(dtAllocNavMeshQuery());
    if (!impl->mesh || !impl->query) return Result::Fail("navigation mesh build: out of memory");
    // The mesh owns the tile data from here on and frees it with itself.
    if (dtStatusFailed(impl->mesh->init(baked.value.data.get(), baked.value.size, DT_TILE_FREE_DATA)))
        return Result::Fail("navigation mesh build: Detour rejected the tile data");
    // Detour takes the buffer over only when init succeeds. Releasing it earlier would leak it on
    // failure, and not releasing it would free it twice.
    baked.value.data.release();
    // The query keeps a plain pointer to the mesh, so both live in the same Impl.
    if (dtStatusFailed(impl->query->init(impl->mesh.get(), NavMesh::Impl::kMaxSearchNodes)))
        return Result::Fail("navigation mesh build: could not set up the mesh query");
    return Result::Ok(std::make_shared<const NavMesh>(NavMesh::BuildKey{}, std::move(impl)));
}

}  // namespace engine
