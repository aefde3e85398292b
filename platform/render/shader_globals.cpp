/*
 * Keeps a map from names to four-float values; both typed getters go through Find and fall back to
 * zeros for an absent name.
 */
#include "platform/render/shader_globals.hpp"

namespace engine {

void ShaderGlobals::Set(std::string_view name, Value v) {
    // Searches by view first, so overwriting an existing name builds no std::string.
    auto it = values_.find(name);
    if (it != values_.end())
        it->second = v;
    else
        values_.emplace(std::string(name), v);
}

const ShaderGlobals::Value* ShaderGlobals::Find(std::string_view name) const {
    auto it = values_.find(name);
    return it != values_.end() ? &it->second : nullptr;
}

float ShaderGlobals::GetFloat(std::string_view name) const {
    const Value* v = Find(name);
    return v ? (*v)[0] : 0.0f;
}

Vec3 ShaderGlobals::GetVector(std::string_view name) const {
    const Value* v = Find(name);
    return v ? Vec3{(*v)[0], (*v)[1], (*v)[2]} : Vec3{};
}

}  // namespace engine
