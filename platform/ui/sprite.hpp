#pragma once
// A sprite asset: a region of a texture with its pivot and nine-slice borders, shared by every image that
// shows it. The renderer loads the texture by its path; the interface only carries the reference.
#include <string>
#include <string_view>

#include "platform/math/rect.hpp"
#include "platform/math/vec2.hpp"
#include "platform/reflect/asset.hpp"

namespace engine {

class Sprite final : public Asset {
public:
    static constexpr std::string_view kAssetTypeName = "Sprite";

    std::string texture;           // texture path under the content folder
    Rect textureRect;              // the sprite's region of the texture, in texels (origin bottom left)
    Vec2 pivot{0.5f, 0.5f};        // fraction of the region
    float pixelsPerUnit = 100.0f;  // texels per world unit, for sprites drawn in the world
    // Nine-slice borders in texels: left, bottom, right, top.
    float borderLeft = 0.0f, borderBottom = 0.0f, borderRight = 0.0f, borderTop = 0.0f;

    bool HasBorder() const { return borderLeft > 0 || borderBottom > 0 || borderRight > 0 || borderTop > 0; }
};

}  // namespace engine
