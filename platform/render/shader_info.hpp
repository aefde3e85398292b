#pragma once
// The built-in shaders known by name, with how they blend and which queue they draw in. Material shader
// names are looked up here; an unknown name draws in magenta and is reported once.
#include <string_view>

#include "platform/render/draw_list.hpp"

namespace engine {

enum class BlendMode { Opaque, Alpha, Additive };

struct ShaderInfo {
    std::string_view name;
    RenderQueue queue;
    BlendMode blend;
    bool lit;
    bool depthWrite;
    bool cull;  // back faces culled
};

// The built-in shader of that name; an empty name is "Standard".
const ShaderInfo* FindShader(std::string_view name);
const ShaderInfo& ErrorShader();
RenderQueue QueueOfShader(std::string_view name);

}  // namespace engine
