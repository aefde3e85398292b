/*
 * Answers shader lookups by a linear search of a fixed table, with a separate entry for names that
 * are not in it. What it returns refers to constants with static storage, so callers may keep the
 * pointers.
 */
#include "platform/render/shader_info.hpp"

namespace engine {

namespace {
// Columns follow ShaderInfo: name, queue, blend, lit, depthWrite, cull. "Standard" has to stay
// first, because FindShader returns row 0 for an empty name.
constexpr ShaderInfo kShaders[] = {
    {"Standard", RenderQueue::Opaque, BlendMode::Opaque, true, true, true},
    {"Unlit", RenderQueue::Opaque, BlendMode::Opaque, false, true, true},
    {"Grass", RenderQueue::Opaque, BlendMode::Opaque, true, true, false},
    {"Transparent", RenderQueue::Transparent, BlendMode::Alpha, false, false, true},
    {"Sprite", RenderQueue::Transparent, BlendMode::Alpha, false, false, false},
    {"Line", RenderQueue::Transparent, BlendMode::Alpha, false, false, false},
    {"Particles", RenderQueue::Transparent, BlendMode::Alpha, false, false, false},
    {"Particles/Additive", RenderQueue::Transparent, BlendMode::Additive, false, false, false},
    {"Text", RenderQueue::Transparent, BlendMode::Alpha, false, false, false},
};
constexpr ShaderInfo kError{"Error", RenderQueue::Opaque, BlendMode::Opaque, false, true, false};
}  // namespace

const ShaderInfo* FindShader(std::string_view name) {
    if (name.empty()) return &kShaders[0];
    for (const ShaderInfo& s : kShaders)
        if (s.name == name) return &s;
    return nullptr;
}

const ShaderInfo& ErrorShader() {
    return kError;
}

RenderQueue QueueOfShader(std::string_view name) {
    const ShaderInfo* s = FindShader(name);
    // An unknown name queues as Opaque, which matches the queue of kError.
    return s ? s->queue : RenderQueue::Opaque;
}

}  // namespace engine
