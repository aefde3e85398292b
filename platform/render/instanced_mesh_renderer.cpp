/*
 * Adds all placements to the draw list as one instanced entry, sharing one material and one set of
 * values.
 */
#include "platform/render/instanced_mesh_renderer.hpp"

#include "platform/render/shader_info.hpp"

namespace engine {

void InstancedMeshRenderer::Collect(DrawList& list, const RenderView& view) {
    if (!MeshAsset || matrices_.empty()) return;
    // SubMesh is signed and settable, so a bad index draws nothing.
    if (SubMesh < 0 || size_t(SubMesh) >= MeshAsset->SubMeshCount()) return;
    const DrawWith with = ChooseDraw(*view.defaults->lit, view.globals);
    list.AddInstanced(MeshAsset.Shared(), *with.material, uint32_t(SubMesh), matrices_,
                      QueueOfShader(with.material->shader), with.values);
}

}  // namespace engine
