/*
 * Stores a bounded copy of the bone palette, then queues one skinned draw per submesh with it. A
 * missing palette or an unskinned mesh falls back to the plain mesh path.
 */
#include "platform/render/bone_palette_renderer.hpp"

#include "platform/core/log.hpp"
#include "platform/render/shader_info.hpp"
#include "platform/scene/scene_object.hpp"

namespace engine {

void BonePaletteRenderer::SetBonePalette(std::span<const Mat4> palette) {
    if (palette.size() > kMaxBones) {
        if (!warnedTooMany_)
            Log::Error("BonePaletteRenderer on '" + Obj().Name() + "': " + std::to_string(palette.size()) +
                       " bones, at most " + std::to_string(kMaxBones) + " are drawn");
        // Never cleared, so later oversized palettes are cut without another log line.
        warnedTooMany_ = true;
        // With 70 matrices, bones 0 to 63 are kept and the last 6 dropped.
        palette = palette.first(kMaxBones);
    }
    palette_.assign(palette.begin(), palette.end());
}

void BonePaletteRenderer::Collect(DrawList& list, const RenderView& view) {
    const std::shared_ptr<Mesh>* mesh = DrawMesh(view);
    if (!mesh) return;
    if (palette_.empty() || !(*mesh)->IsSkinned()) {
        MeshRenderer::Collect(list, view);
        return;
    }
    // Chosen once, so all submeshes share one material and queue.
    const DrawWith with = ChooseDraw(*view.defaults->lit, view.globals);
    RenderQueue queue = QueueOfShader(with.material->shader);
    for (uint32_t s = 0; s < (*mesh)->SubMeshCount(); ++s)
        list.AddSkinned(*mesh, *with.material, s, Obj().LocalToWorld(), palette_, queue, with.values);
}

}  // namespace engine
