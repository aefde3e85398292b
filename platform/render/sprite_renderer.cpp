/*
 * Turns a sprite into one world-space quad in the draw list on each Collect.
 */
#include "platform/render/sprite_renderer.hpp"

#include "platform/scene/scene_object.hpp"

namespace engine {

void SpriteRenderer::Collect(DrawList& list, const RenderView& view) {
    if (Tint.a <= 0.0f) return;
    const Material& material = DrawMaterial(*view.defaults->sprite);
    const Mat4& m = Obj().LocalToWorld();
    // Pivot is a fraction of Size: with Size.x 2, a pivot of 0.5 spans -1 to 1, and a pivot of 0
    // spans 0 to 2.
    float x0 = -Pivot.x * Size.x, x1 = x0 + Size.x;
    float y0 = -Pivot.y * Size.y, y1 = y0 + Size.y;
    // Flipping swaps texture coordinates only, so the corner positions and the winding stay as
    // they are.
    float u0 = FlipX ? 1.f : 0.f, u1 = 1.f - u0, v0 = FlipY ? 1.f : 0.f, v1 = 1.f - v0;
    Vec3 normal = m.ApplyToVector(Vec3::Back()).Normalized();
    uint32_t first = list.BeginDynamic();
    uint32_t firstIndex = list.DynamicIndexCount();
    list.PushVertex({m.ApplyToPoint({x0, y1, 0}), normal, {u0, v1}, Tint});
    list.PushVertex({m.ApplyToPoint({x1, y1, 0}), normal, {u1, v1}, Tint});
    list.PushVertex({m.ApplyToPoint({x1, y0, 0}), normal, {u1, v0}, Tint});
    list.PushVertex({m.ApplyToPoint({x0, y0, 0}), normal, {u0, v0}, Tint});
    list.PushQuadIndices(first);
    list.EndDynamic(material, firstIndex, m.GetPosition(), SpriteTexture ? &SpriteTexture.Shared() : nullptr);
}

}  // namespace engine
