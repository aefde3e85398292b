#include "platform/render/material.hpp"

namespace engine {

Material::Material(std::string shaderName, Color color) : shader(std::move(shaderName)) {
    colors["_Color"] = color;
}

Color Material::GetColor(std::string_view name) const {
    auto it = colors.find(name);
    return it != colors.end() ? it->second : Color::White();
}

float Material::GetFloat(std::string_view name) const {
    auto it = floats.find(name);
    return it != floats.end() ? it->second : 0.0f;
}

void Material::SetColor(std::string_view name, Color value) {
    auto it = colors.find(name);
    if (it != colors.end())
        it->second = value;
    else
        colors.emplace(std::string(name), value);
}

void Material::SetFloat(std::string_view name, float value) {
    auto it = floats.find(name);
    if (it != floats.end())
        it->second = value;
    else
        floats.emplace(std::string(name), value);
}

}  // namespace engine
