#pragma once
// Camera-facing strips through a list of points, shared by the line and trail renderers: each point
// gets two vertices spread across the view, with width and colour interpolated along the strip.
#include <span>

#include "platform/render/draw_list.hpp"
#include "platform/render/render_view.hpp"

namespace engine {

struct RibbonStyle {
    float startWidth = 0.1f;
    float endWidth = 0.1f;
    Color startColor = Color::White();
    Color endColor = Color::White();
};

// Adds the strip through `points` (at least two) to the list as one dynamic draw.
void AddRibbon(DrawList& list, const RenderView& view, const Material& material, std::span<const Vec3> points,
               const RibbonStyle& style);

}  // namespace engine
