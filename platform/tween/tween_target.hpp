#pragma once
// Something whose colour or float properties a tween can animate by name: a material, a sprite's tint, a
// widget. The renderer's materials implement it; the tween only ever reads and writes through it.
#include <string_view>

#include "platform/math/color.hpp"

namespace engine {

class TweenTarget {
public:
    virtual ~TweenTarget() = default;
    virtual Color GetColor(std::string_view property) const = 0;
    virtual void SetColor(std::string_view property, Color value) = 0;
    virtual float GetFloat(std::string_view property) const = 0;
    virtual void SetFloat(std::string_view property, float value) = 0;
};

}  // namespace engine
