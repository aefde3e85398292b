/*
 * Stores colours and floats in two separate maps, so one property name can hold a value of each
 * kind. Reading an unset property adds no entry.
 */
#include "combat/skins/skin_material.hpp"

namespace Skins {

engine::Color SkinMaterial::GetColor(std::string_view property) const {
    auto it = colors_.find(property);
    return it == colors_.end() ? engine::Color::White() : it->second;
}

void SkinMaterial::SetColor(std::string_view property, engine::Color value) {
    // The map's transparent comparator accepts a string_view directly; a std::string is built only
    // when a property is first set.
    auto it = colors_.find(property);
    if (it == colors_.end()) {
        colors_.emplace(std::string(property), value);
    } else {
        it->second = value;
    }
}

float SkinMaterial::GetFloat(std::string_view property) const {
    auto it = floats_.find(property);
    return it == floats_.end() ? 0.0f : it->second;
}

void SkinMaterial::SetFloat(std::string_view property, float value) {
    auto it = floats_.find(property);
    if (it == floats_.end()) {
        floats_.emplace(std::string(property), value);
    } else {
        it->second = value;
    }
}

}  // namespace Skins
