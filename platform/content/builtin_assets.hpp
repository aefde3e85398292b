#pragma once
// The engine's own simple asset kinds read from content: the renderer's material (a shader name with named
// colour and float properties) and a sprite (a rectangle of a texture).
#include <map>
#include <string>
#include <string_view>

#include "platform/math/math.hpp"
#include "platform/reflect/asset.hpp"
#include "platform/reflect/field_type.hpp"
#include "platform/render/material.hpp"

namespace engine {

class AssetKindRegistry;

class Sprite final : public Asset {
public:
    static constexpr std::string_view kAssetTypeName = "Sprite";
    std::string texture;        // image file under content/
    Vec2 position;              // of the rectangle in the texture, pixels
    Vec2 size;                  // pixels
    Vec2 pivot = {0.5f, 0.5f};  // 0..1 of the rectangle
    static void Reflect(RecordBuilder<Sprite>& r) {
        r.Field("texture", &Sprite::texture)
            .Field("position", &Sprite::position)
            .Field("size", &Sprite::size)
            .Field("pivot", &Sprite::pivot);
    }
};

void RegisterBuiltinAssetKinds(AssetKindRegistry& kinds);

}  // namespace engine
