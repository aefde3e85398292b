/*
 * Derives bounds and normals from the vertex and index arrays and checks those arrays for
 * consistency. The arrays are public and edited directly, so derived data goes stale until it is
 * asked for again. MarkChanged refreshes the bounds and raises the version but leaves normals
 * alone; RecalculateNormals is a separate call.
 */
#include "platform/render/mesh.hpp"

namespace engine {

SubMesh Mesh::GetSubMesh(size_t i) const {
    if (subMeshes.empty()) return {0, static_cast<uint32_t>(indices.size())};
    // A sub-mesh number past the end reads as an empty range, not as an error.
    return i < subMeshes.size() ? subMeshes[i] : SubMesh{};
}

void Mesh::RecalculateBounds() {
    if (vertices.empty()) {
        bounds_ = Bounds();
        return;
    }
    // Starting from a vertex, not from zero, keeps the origin out of the box of a mesh that lies
    // away from it.
    Vec3 mn = vertices[0].position, mx = mn;
    for (const Vertex& v : vertices) {
        mn = Vec3::Min(mn, v.position);
        mx = Vec3::Max(mx, v.position);
    }
    bounds_ = Bounds::FromMinMax(mn, mx);
}

void Mesh::RecalculateNormals() {
    for (Vertex& v : vertices) v.normal = Vec3::Zero();
    for (size_t i = 0; i + 2 < indices.size(); i += 3) {
        uint32_t a = indices[i], b = indices[i + 1], c = indices[i + 2];
        if (a >= vertices.size() || b >= vertices.size() || c >= vertices.size()) continue;
        // Left-handed world: clockwise triangles seen from outside face the viewer.
        Vec3 n = Vec3::Cross(vertices[b].position - vertices[a].position,
                             vertices[c].position - vertices[a].position);
        // The cross product is added unnormalised: its length is twice the triangle's area, so a
        // right triangle with legs 1 and 2 adds a vector of length 2, and larger triangles weigh
        // more.
        vertices[a].normal += n;
        vertices[b].normal += n;
        vertices[c].normal += n;
    }
    for (Vertex& v : vertices) v.normal = v.normal.Normalized();
}

void Mesh::MarkChanged() {
    RecalculateBounds();
    ++version_;
}

std::string Mesh::Validate() const {
    std::string where = "mesh '" + (name.empty() ? Path() : name) + "'";
    if (indices.size() % 3 != 0)
        return where + ": index count " + std::to_string(indices.size()) + " is not a multiple of 3";
    for (size_t i = 0; i < indices.size(); ++i)
        if (indices[i] >= vertices.size())
            return where + ": index " + std::to_string(i) + " is " + std::to_string(indices[i]) +
                   " but there are only " + std::to_string(vertices.size()) + " vertices";
    // The sum is widened to 64 bits because in 32 bits 4294967295 + 2 would wrap to 1 and pass the
    // test.
    for (size_t s = 0; s < subMeshes.size(); ++s)
        if (uint64_t(subMeshes[s].firstIndex) + subMeshes[s].indexCount > indices.size())
            return where + ": sub-mesh " + std::to_string(s) + " runs past the end of the indices";
    if (!skin.empty() && skin.size() != vertices.size())
        return where + ": " + std::to_string(skin.size()) + " bone weights for " +
               std::to_string(vertices.size()) + " vertices";
    return {};
}

}  // namespace engine
