#pragma once
// The material values that may change from one instance of an instanced draw to the next: the main
// colour (tint and alpha), the overlay colour (the hit flash) and the rim light (colour and power). A
// renderer whose own material copy differs from its shared material in these values alone still draws
// in the shared material's batch, carrying them per instance; the GPU reads them as instance attributes.
#include <string_view>

#include "platform/math/color.hpp"

namespace engine {

class Material;
class ShaderGlobals;

struct InstanceValues {
    Color color = Color::White();  // "_Color"
    Color overlay{1, 1, 1, 0};     // "_Color2": its alpha says how much of it covers the surface
    Color rim{1, 1, 1, 0};         // "_OutlineColor" in r, g, b and "_OutlinePower" in a
    bool operator==(const InstanceValues&) const = default;
};
static_assert(sizeof(InstanceValues) == 3 * sizeof(Color), "read by the GPU as three vec4 attributes");

// Whether a material property is carried per instance rather than by the material.
bool IsInstanceValue(std::string_view property);

// What `material` sets for each value, else what the shader globals set, else what the shaders use
// when neither does.
InstanceValues ResolveInstanceValues(const Material& material, const ShaderGlobals* globals = nullptr);

// True when `copy` draws exactly as `base` would but for the per-instance values: the same shader (by
// any of its names) and texture, and every other property present in both with the same value.
bool DrawsLikeBase(const Material& copy, const Material& base);

}  // namespace engine
