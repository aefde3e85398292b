#pragma once
// Draws a skinned mesh on the GPU, posed by a bone palette given from outside (the animation layer's
// skeleton): palette[i] takes a point from the mesh's bind pose to this object's local space for bone i.
// Without a palette the mesh draws in its bind pose.
#include <span>
#include <vector>

#include "platform/render/mesh_renderer.hpp"

namespace engine {

class BonePaletteRenderer : public MeshRenderer {
    ARENA_BEHAVIOUR(BonePaletteRenderer, MeshRenderer)
public:
    static constexpr size_t kMaxBones = 64;

    // Copies the palette (at most kMaxBones matrices; more is an error, reported once, and cut).
    void SetBonePalette(std::span<const Mat4> palette);
    std::span<const Mat4> BonePalette() const { return palette_; }

    void Collect(DrawList& list, const RenderView& view) override;

    // Its palette is sized by the skin it found; a pooled copy gets a new renderer.
    bool ResetForReuse() override { return false; }

private:
    std::vector<Mat4> palette_;
    bool warnedTooMany_ = false;
};

}  // namespace engine
