#pragma once
// A patch of grass: blades scattered once, reproducibly from Seed, over a rectangle around the patch, and
// drawn every frame as one instanced draw of the blade mesh.
#include <cstdint>
#include <vector>

#include "platform/core/object.hpp"
#include "platform/math/mat4.hpp"
#include "platform/math/vec2.hpp"
#include "platform/math/vec3.hpp"
#include "platform/reflect/asset.hpp"
#include "platform/reflect/layer_mask.hpp"
#include "platform/render/material.hpp"
#include "platform/render/mesh.hpp"
#include "platform/scene/behaviour.hpp"

namespace engine {
class InstancedMeshRenderer;
}

class GrassRenderer : public engine::Behaviour {
    ARENA_BEHAVIOUR(GrassRenderer, engine::Behaviour)
public:
    static void Reflect(engine::TypeBuilder<GrassRenderer>& t);

    engine::AssetRef<engine::Mesh> Mesh;  // null: the built-in blade
    engine::AssetRef<engine::Material> Material;
    int32_t Seed = 1;
    engine::Vec2 Size;  // extent along world x, extent along world z
    int32_t Number = 0;
    engine::Vec3 RotationMin, RotationMax;
    engine::Vec3 ScaleMin = engine::Vec3::One(), ScaleMax = engine::Vec3::One();
    engine::LayerMask Mask;  // read by nothing

    // What one instanced draw takes; larger patches are cut to it (and say so).
    static constexpr int32_t kMaxBlades = 16384;

    void OnFirstFrame() override;

    const std::vector<engine::Mat4>& Matrices() const { return matrices; }

private:
    void Generate();

    std::vector<engine::Mat4> matrices;
    engine::Ref<engine::InstancedMeshRenderer> drawer;
};
