#pragma once
// Values every shader can read by uniform name unless its material sets the same name (the grass bend
// centre and radius, say). Four floats per entry; a float global fills x.
#include <array>
#include <map>
#include <string>
#include <string_view>

#include "platform/math/color.hpp"
#include "platform/math/vec3.hpp"

namespace engine {

class ShaderGlobals {
public:
    using Value = std::array<float, 4>;

    void SetFloat(std::string_view name, float v) { Set(name, {v, 0, 0, 0}); }
    void SetVector(std::string_view name, Vec3 v, float w = 0.0f) { Set(name, {v.x, v.y, v.z, w}); }
    void SetColor(std::string_view name, Color c) { Set(name, {c.r, c.g, c.b, c.a}); }
    void Set(std::string_view name, Value v);
    const Value* Find(std::string_view name) const;
    float GetFloat(std::string_view name) const;
    Vec3 GetVector(std::string_view name) const;
    void Clear() { values_.clear(); }
    size_t Count() const { return values_.size(); }

private:
    std::map<std::string, Value, std::less<>> values_;
};

}  // namespace engine
