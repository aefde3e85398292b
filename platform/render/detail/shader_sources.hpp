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

// The program for a built-in shader name (see shader_info.hpp), skinned or not.
ShaderSource BuildShaderSource(std::string_view shaderName, bool skinned);
ShaderSource UiShaderSource();

}  // namespace engine::gl
