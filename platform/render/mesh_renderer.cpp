#include "platform/render/mesh_renderer.hpp"

#include <algorithm>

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
    const Mat4& model = Obj().LocalToWorld();
    // What the camera cannot see is left out: the mesh's bounds as a sphere, grown by the largest scale.
    const Bounds& local = (*mesh)->LocalBounds();
    const float scale = std::max({Vec3{model.At(0, 0), model.At(1, 0), model.At(2, 0)}.Length(),
                                  Vec3{model.At(0, 1), model.At(1, 1), model.At(2, 1)}.Length(),
                                  Vec3{model.At(0, 2), model.At(1, 2), model.At(2, 2)}.Length()});
    if (!view.SeesSphere(model.ApplyToPoint(local.center), local.extents.Length() * scale)) return;
    const Material& material = DrawMaterial(*view.defaults->lit);
    RenderQueue queue = QueueOfShader(material.shader);
    for (uint32_t s = 0; s < (*mesh)->SubMeshCount(); ++s) list.AddMesh(*mesh, material, s, model, queue);
}

}  // namespace engine
