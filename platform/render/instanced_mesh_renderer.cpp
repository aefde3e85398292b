#include "platform/render/instanced_mesh_renderer.hpp"

#include "platform/render/shader_info.hpp"

namespace engine {

void InstancedMeshRenderer::Collect(DrawList& list, const RenderView& view) {
    if (!MeshAsset || matrices_.empty()) return;
    if (SubMesh < 0 || size_t(SubMesh) >= MeshAsset->SubMeshCount()) return;
    const Material& material = DrawMaterial(*view.defaults->lit);
    list.AddInstanced(MeshAsset.Shared(), material, uint32_t(SubMesh), matrices_,
                      QueueOfShader(material.shader));
}

}  // namespace engine
