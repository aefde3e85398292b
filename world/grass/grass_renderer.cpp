/*
 * Scatters a patch of blades once and hands the result to an engine renderer. On the first frame
 * Generate fills the matrices from a random stream seeded by this patch alone, and OnFirstFrame
 * then adds an instanced renderer to the same object and gives it the mesh, material and
 * placements. Changing a field after that frame moves nothing, since Generate is not run again.
 */
#include "world/grass/grass_renderer.hpp"

#include <string>

#include "platform/core/log.hpp"
#include "platform/math/quat.hpp"
#include "platform/render/instanced_mesh_renderer.hpp"
#include "platform/scene/scene_object.hpp"
#include "world/grass/grass_blade.hpp"
#include "world/grass/scatter_random.hpp"

void GrassRenderer::Reflect(engine::TypeBuilder<GrassRenderer>& t) {
    t.Field("Mesh", &GrassRenderer::Mesh)
        .Field("Material", &GrassRenderer::Material)
        .Field("Seed", &GrassRenderer::Seed)
        .Field("Size", &GrassRenderer::Size)
        .Field("Number", &GrassRenderer::Number)
        .Field("RotationMin", &GrassRenderer::RotationMin)
        .Field("RotationMax", &GrassRenderer::RotationMax)
        .Field("ScaleMin", &GrassRenderer::ScaleMin)
        .Field("ScaleMax", &GrassRenderer::ScaleMax)
        .Field("Mask", &GrassRenderer::Mask);
}

void GrassRenderer::OnFirstFrame() {
    Generate();
    // No placements means no renderer is added, so an empty patch leaves drawer null.
    if (matrices.empty()) return;
    // The engine's instanced renderer does the per-frame draw: one draw of every placement, nothing
    // rebuilt or allocated once it holds them.
    auto* r = Obj().AddBehaviour<engine::InstancedMeshRenderer>();
    // Patches without a mesh of their own all share the one built-in blade.
    r->MeshAsset = Mesh ? Mesh : engine::AssetRef<engine::Mesh>(GrassBlade::Shared());
    r->SubMesh = 0;
    if (Material) r->SetSharedMaterial(Material.Shared());
    r->SetMatrices(matrices);
    drawer = engine::Ref<engine::InstancedMeshRenderer>(r);
}

void GrassRenderer::Generate() {
    matrices.clear();
    int32_t n = Number;
    if (n > kMaxBlades) {
        engine::Log::Warning("GrassRenderer on '" + Obj().Name() + "': " + std::to_string(Number) +
                             " blades is more than one draw takes; drawing " + std::to_string(kMaxBlades));
        n = kMaxBlades;
    }
    if (n <= 0) return;
    matrices.reserve(static_cast<size_t>(n));
    // Going through uint32_t stops a negative Seed from being sign-extended: -1 seeds the stream
    // with 4294967295.
    ScatterRandom rng(static_cast<uint64_t>(static_cast<uint32_t>(Seed)));
    const engine::Vec3 centre = Obj().Position();
    for (int32_t i = 0; i < n; ++i) {
        // Each blade takes eight numbers in a fixed order: two for the place, three for scale,
        // three for rotation (braced lists evaluate left to right). Adding or reordering a draw
        // changes every existing layout, while raising Number keeps the earlier blades where they
        // were.
        const float r1 = rng.Range(-0.5f, 0.5f);
        const float r2 = rng.Range(-0.5f, 0.5f);
        const engine::Vec3 scale{rng.Range(ScaleMin.x, ScaleMax.x), rng.Range(ScaleMin.y, ScaleMax.y),
                                 rng.Range(ScaleMin.z, ScaleMax.z)};
        const engine::Vec3 euler{rng.Range(RotationMin.x, RotationMax.x),
                                 rng.Range(RotationMin.y, RotationMax.y),
                                 rng.Range(RotationMin.z, RotationMax.z)};
        // Size is the full extent, centred on the object: 10 by 4 spreads blades up to 5 away
        // along x and 2 along z, all at the object's own height.
        const engine::Vec3 at = centre + engine::Vec3{Size.x * r1, 0, Size.y * r2};
        matrices.push_back(engine::Mat4::TRS(at, engine::Quat::Euler(euler), scale));
    }
}
