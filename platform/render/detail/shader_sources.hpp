#pragma once
// GLSL ES 3.00 sources of the built-in shaders, and the attribute slots they share with the renderer.
#include <string>
#include <string_view>

namespace engine::gl {

enum Attribute : unsigned {
    kAttrPosition = 0,
    kAttrNormal = 1,
    kAttrUv = 2,
    kAttrColor = 3,
    kAttrModel = 4,  // four slots, 4..7: one column each
    kAttrBoneIndex = 8,
    kAttrBoneWeight = 9,
    kAttrValues = 10,  // three slots, 10..12: the per-instance colour, overlay and rim (InstanceValues)
};

struct ShaderSource {
    std::string vertex;
    std::string fragment;
};

// What a mesh program works out beyond the shader's own colour. A step no draw of it needs is left out
// of its program: a software renderer pays for every step at every pixel, and the rim light alone
// costs about as much as the rest of the lit shader.
struct ShaderVariant {
    bool skinned = false;
    bool rim = true;       // the rim light; not needed when every instance's rim power is 0
    bool textured = true;  // the main texture; not needed when the material has none (it reads white)
    // Every triangle of the mesh has one normal at all three corners (a box): its light is the same at
    // every pixel of it, so it is worked out once per corner and not carried to each pixel.
    bool faceted = false;
    // Every triangle of the mesh has one colour at all three corners: nothing to blend across it.
    bool flatColours = false;
    int Index() const {
        return (skinned ? 1 : 0) | (rim ? 2 : 0) | (textured ? 4 : 0) | (faceted ? 8 : 0) |
               (flatColours ? 16 : 0);
    }
};
inline constexpr int kShaderVariants = 32;

// The program for a built-in shader name (see shader_info.hpp) in one variant.
ShaderSource BuildShaderSource(std::string_view shaderName, ShaderVariant variant);
ShaderSource UiShaderSource();

}  // namespace engine::gl
