/*
 * Deforms the mesh on the CPU: Skin builds one matrix per bind pose, then blends each vertex's
 * transformed positions by weight.
 */
#include "platform/animation/skinned_mesh_renderer.hpp"

namespace engine {

void SkinnedMeshRenderer::Reflect(TypeBuilder<SkinnedMeshRenderer>& t) {
    t.Field("Mesh", &SkinnedMeshRenderer::Mesh)
        .Field("Bones", &SkinnedMeshRenderer::Bones)
        .Field("RootBone", &SkinnedMeshRenderer::RootBone);
}

bool SkinnedMeshRenderer::Skin(std::vector<Vec3>& out) const {
    out.clear();
    const SkinnedMesh* mesh = Mesh.Get();
    if (!mesh || mesh->weights.size() != mesh->vertices.size()) return false;
    const Mat4& fallback = Obj().LocalToWorld();
    std::vector<Mat4> skin(mesh->bindPoses.size());
    for (size_t b = 0; b < skin.size(); ++b) {
        const SceneObject* bone = b < Bones.size() ? Bones[b].Get() : nullptr;
        // The right-hand matrix applies first: the bind pose takes a vertex into the bone's space,
        // then the bone's current transform takes it to the world.
        skin[b] = bone ? bone->LocalToWorld() * mesh->bindPoses[b] : fallback;
    }
    out.reserve(mesh->vertices.size());
    for (size_t v = 0; v < mesh->vertices.size(); ++v) {
        Vec3 p;
        const BoneWeight& w = mesh->weights[v];
        for (size_t k = 0; k < 4; ++k) {
            // Skipped before the index check, so an unused slot may hold any bone index.
            if (w.weight[k] == 0.0f) continue;
            if (w.bone[k] >= skin.size()) {
                // Drops the vertices already computed, so a caller sees no partial mesh.
                out.clear();
                return false;
            }
            p += skin[w.bone[k]].ApplyToPoint(mesh->vertices[v]) * w.weight[k];
        }
        out.push_back(p);
    }
    return true;
}

}  // namespace engine
