#pragma once
// What a renderer needs to know about the camera it is drawing for (billboards face it, transparent
// draws sort along it) and the shared fallbacks for renderers without a material, mesh or font.
#include <memory>

#include "platform/math/mat4.hpp"
#include "platform/math/math.hpp"
#include "platform/math/view_volume.hpp"
#include "platform/reflect/layer_mask.hpp"
#include "platform/render/primitives.hpp"

namespace engine {

class Camera;
class Material;
class Mesh;
class Font;
class ShaderGlobals;

struct RenderDefaults {
    std::shared_ptr<Material> lit;                          // meshes
    std::shared_ptr<Material> sprite;                       // sprites, lines, trails
    std::shared_ptr<Material> particle;                     // particles
    std::shared_ptr<Material> text;                         // 3D text
    std::shared_ptr<Font> font;                             // may be null when no font could be loaded
    std::shared_ptr<Mesh> primitives[kPrimitiveTypeCount];  // by PrimitiveType
    // The coarser builds of the round shapes, by PrimitiveType and detail - 1; null where there is none.
    std::shared_ptr<Mesh> coarse[kPrimitiveTypeCount][kShapeDetails - 1];
};

struct RenderView {
    const Camera* camera = nullptr;
    Vec3 position;
    Quat rotation;
    Vec3 right{1, 0, 0};
    Vec3 up{0, 1, 0};
    Vec3 forward{0, 0, 1};
    LayerMask drawnLayers = LayerMask::All();
    const RenderDefaults* defaults = nullptr;
    // What a material's unset per-instance values fall back to before the shaders' defaults; may be null.
    const ShaderGlobals* globals = nullptr;
    // Pixels one world unit covers one unit in front of the camera (the projection's scale on screen),
    // so a built-in round shape can draw a coarser build when it is small on screen; 0 draws every one
    // at its finest.
    float pixelsPerUnit = 0.0f;

    // The camera's view volume, so renderers can leave out what the camera cannot see. A view without
    // one sees everything.
    ViewVolume volume;
    bool hasPlanes = false;
    void SetVolume(const Mat4& viewProjection);
    bool SeesSphere(Vec3 center, float radius) const {
        return !hasPlanes || volume.SeesSphere(center, radius);
    }
};

}  // namespace engine
