#pragma once
// Triangle geometry on the CPU: vertices, indices split into sub-meshes and, for skinned meshes, four bone
// influences per vertex. The GPU copy is made and refreshed by the renderer; bump Version() (MarkChanged)
// after editing the arrays so it uploads again.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/math/math.hpp"
#include "platform/reflect/asset.hpp"

namespace engine {

struct Vertex {
    Vec3 position;
    Vec3 normal;
    Vec2 uv;
    Color color = Color::White();
};

// Up to four bones per vertex; weights sum to 1.
struct BoneWeights {
    std::array<uint8_t, 4> bone{};
    std::array<float, 4> weight{};
};

struct SubMesh {
    uint32_t firstIndex = 0;
    uint32_t indexCount = 0;
};

class Mesh final : public Asset {
public:
    static constexpr std::string_view kAssetTypeName = "Mesh";

    std::string name;
    std::vector<Vertex> vertices;
    std::vector<uint32_t> indices;
    std::vector<SubMesh> subMeshes;  // empty means one sub-mesh over all indices
    std::vector<BoneWeights> skin;   // empty, or one entry per vertex

    size_t SubMeshCount() const { return subMeshes.empty() ? 1 : subMeshes.size(); }
    SubMesh GetSubMesh(size_t i) const;
    bool IsSkinned() const { return !skin.empty(); }

    const Bounds& LocalBounds() const { return bounds_; }
    void RecalculateBounds();
    // Smooth normals from the triangles (area-weighted).
    void RecalculateNormals();

    uint32_t Version() const { return version_; }
    // Call after editing the arrays: bounds are refreshed and the GPU copy is re-uploaded.
    void MarkChanged();

    // Why this mesh cannot be drawn (indices out of range, skin of the wrong length, ...), or empty.
    std::string Validate() const;

private:
    Bounds bounds_;
    uint32_t version_ = 0;
};

}  // namespace engine
