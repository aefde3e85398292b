/*
 * Builds a strip that faces the camera, with two vertices per point and two triangles between
 * neighbouring points, as one dynamic draw.
 */
#include "platform/render/ribbon.hpp"

#include <cmath>

namespace engine {

void AddRibbon(DrawList& list, const RenderView& view, const Material& material, std::span<const Vec3> points,
               const RibbonStyle& style) {
    // Also keeps n - 1 below from being zero.
    if (points.size() < 2) return;
    uint32_t first = list.BeginDynamic();
    uint32_t firstIndex = list.DynamicIndexCount();
    auto n = points.size();
    Vertex* out = list.AppendVertices(n * 2);
    const float step = 1.0f / float(n - 1);
    for (size_t i = 0; i < n; ++i) {
        float t = float(i) * step;
        Vec3 prev = points[i > 0 ? i - 1 : i], next = points[i + 1 < n ? i + 1 : i];
        // Across the strip: square to both its direction and the line of sight (one square root).
        Vec3 toEye = view.position - points[i];
        // An end point uses its single neighbour for the direction. Where points coincide or the
        // strip runs along the line of sight, the cross product vanishes and the view's right
        // stands in.
        Vec3 side = Vec3::Cross(next - prev, toEye);
        float len2 = side.SqrLength();
        side = len2 > 1e-12f ? side * (1.0f / std::sqrt(len2)) : view.right;
        float half = LerpUnclamped(style.startWidth, style.endWidth, t) * 0.5f;
        Color c = Color::LerpUnclamped(style.startColor, style.endColor, t);
        out[i * 2] = {points[i] + side * half, toEye, {t, 1}, c};
        out[i * 2 + 1] = {points[i] - side * half, toEye, {t, 0}, c};
    }
    for (uint32_t i = 0; i + 1 < n; ++i) {
        // With first = 10 and i = 1, a is 12: triangles 12, 14, 15 and 12, 15, 13.
        uint32_t a = first + i * 2;
        for (uint32_t k : {a, a + 2, a + 3, a, a + 3, a + 1}) list.PushIndex(k);
    }
    list.EndDynamic(material, firstIndex, points[n / 2]);
}

}  // namespace engine
