#pragma once
// Draws one sub-mesh many times in a single instanced draw, one world placement per instance (grass
// blades, debris). The placements are set from code and do not follow the object.
#include <span>
#include <vector>

#include "platform/render/mesh_renderer.hpp"

namespace engine {

class InstancedMeshRenderer : public Renderer {
    ARENA_BEHAVIOUR(InstancedMeshRenderer, Renderer)
public:
    static void Reflect(TypeBuilder<InstancedMeshRenderer>& t) {
        t.Field("Mesh", &InstancedMeshRenderer::MeshAsset).Field("SubMesh", &InstancedMeshRenderer::SubMesh);
    }

    AssetRef<Mesh> MeshAsset;
    int32_t SubMesh = 0;

    void SetMatrices(std::span<const Mat4> matrices) { matrices_.assign(matrices.begin(), matrices.end()); }
    std::vector<Mat4>& Matrices() { return matrices_; }

    void Collect(DrawList& list, const RenderView& view) override;

private:
    std::vector<Mat4> matrices_;
};

}  // namespace engine
