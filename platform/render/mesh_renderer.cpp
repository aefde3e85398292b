#include "platform/render/mesh_renderer.hpp"

#include "platform/render/shader_info.hpp"
#include "platform/scene/scene_object.hpp"

namespace engine {

const std::shared_ptr<Mesh>* MeshRenderer::DrawMesh(const RenderView& view) const {
    if (MeshAsset) return &MeshAsset.Shared();
    if (Shape != MeshShape::None && view.defaults) {
        const auto& m = view.defaults->primitives[static_cast<int>(Shape)];
        if (m) return &m;
    }
    return nullptr;
}

void MeshRenderer::Collect(DrawList& list, const RenderView& view) {
    const std::shared_ptr<Mesh>* mesh = DrawMesh(view);
    if (!mesh) return;
    const Material& material = DrawMaterial(*view.defaults->lit);
    RenderQueue queue = QueueOfShader(material.shader);
    const Mat4& model = Obj().LocalToWorld();
    for (uint32_t s = 0; s < (*mesh)->SubMeshCount(); ++s) list.AddMesh(*mesh, material, s, model, queue);
}

}  // namespace engine
