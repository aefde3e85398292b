#include "platform/render/ribbon.hpp"

namespace engine {

void AddRibbon(DrawList& list, const RenderView& view, const Material& material, std::span<const Vec3> points,
               const RibbonStyle& style) {
    if (points.size() < 2) return;
    uint32_t first = list.BeginDynamic();
    uint32_t firstIndex = list.DynamicIndexCount();
    auto n = points.size();
    for (size_t i = 0; i < n; ++i) {
        float t = float(i) / float(n - 1);
        Vec3 prev = points[i > 0 ? i - 1 : i], next = points[i + 1 < n ? i + 1 : i];
        Vec3 along = (next - prev).Normalized();
        Vec3 toEye = (view.position - points[i]).Normalized();
        Vec3 side = Vec3::Cross(along, toEye).Normalized();
        if (side.SqrLength() < 1e-6f) side = view.right;
        float half = LerpUnclamped(style.startWidth, style.endWidth, t) * 0.5f;
        Color c = Color::LerpUnclamped(style.startColor, style.endColor, t);
        list.PushVertex({points[i] + side * half, toEye, {t, 1}, c});
        list.PushVertex({points[i] - side * half, toEye, {t, 0}, c});
    }
    for (uint32_t i = 0; i + 1 < n; ++i) {
        uint32_t a = first + i * 2;
        for (uint32_t k : {a, a + 2, a + 3, a, a + 3, a + 1}) list.PushIndex(k);
    }
    list.EndDynamic(material, firstIndex, points[n / 2]);
}

}  // namespace engine
