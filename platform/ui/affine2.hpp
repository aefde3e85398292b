#pragma once
// A 2D map of per-axis scale then offset: how a widget's local units map to its canvas's units. Widgets
// under a canvas are scaled and moved, never rotated, so this is all a layout needs.
#include "platform/math/rect.hpp"
#include "platform/math/vec2.hpp"

namespace engine {

struct Affine2 {
    Vec2 scale{1.0f, 1.0f};
    Vec2 offset;

    constexpr Vec2 Apply(Vec2 p) const { return {p.x * scale.x + offset.x, p.y * scale.y + offset.y}; }
    // Answers the inverse map; a zero scale maps everything onto the offset, so it inverts to zero.
    constexpr Vec2 ApplyInverse(Vec2 p) const {
        return {scale.x != 0.0f ? (p.x - offset.x) / scale.x : 0.0f,
                scale.y != 0.0f ? (p.y - offset.y) / scale.y : 0.0f};
    }
    // This map after `inner`: first inner, then this.
    constexpr Affine2 Compose(const Affine2& inner) const {
        return {{scale.x * inner.scale.x, scale.y * inner.scale.y}, Apply(inner.offset)};
    }
    // The image of a rect; a negative scale flips it, so min and max are sorted again.
    Rect ApplyRect(const Rect& r) const {
        Vec2 a = Apply(r.Min()), b = Apply(r.Max());
        return Rect::MinMax({std::min(a.x, b.x), std::min(a.y, b.y)},
                            {std::max(a.x, b.x), std::max(a.y, b.y)});
    }
};

}  // namespace engine
