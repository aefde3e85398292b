#pragma once
// A flat picture in the world: a rectangle in its object's x-y plane, facing the object's -z (towards a
// camera that looks along +z at it), tinted by Color. Draws with the "Sprite" shader unless given a
// material; Texture, when set, replaces the material's.
#include "platform/reflect/asset.hpp"
#include "platform/render/renderer.hpp"
#include "platform/render/texture.hpp"

namespace engine {

class SpriteRenderer : public Renderer {
    ARENA_BEHAVIOUR(SpriteRenderer, Renderer)
public:
    static void Reflect(TypeBuilder<SpriteRenderer>& t) {
        t.Field("Texture", &SpriteRenderer::SpriteTexture)
            .Field("Color", &SpriteRenderer::Tint)
            .Field("Size", &SpriteRenderer::Size)
            .Field("Pivot", &SpriteRenderer::Pivot)
            .Field("FlipX", &SpriteRenderer::FlipX)
            .Field("FlipY", &SpriteRenderer::FlipY);
    }

    AssetRef<Texture> SpriteTexture;
    Color Tint = Color::White();
    Vec2 Size{1, 1};  // world units before the object's scale
    Vec2 Pivot{0.5f, 0.5f};
    bool FlipX = false;
    bool FlipY = false;

    void Collect(DrawList& list, const RenderView& view) override;
};

}  // namespace engine
