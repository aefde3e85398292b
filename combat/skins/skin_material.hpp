#pragma once
// The body material of a skin as far as the game touches it: named colour and float properties that
// tweens can animate (the hit flash runs on "_Color2"). The renderer draws from these values.
#include <map>
#include <string>
#include <string_view>

#include "platform/tween/tween_target.hpp"

namespace Skins {

class SkinMaterial final : public engine::TweenTarget {
public:
    // An unset colour reads as white, an unset float as 0.
    engine::Color GetColor(std::string_view property) const override;
    void SetColor(std::string_view property, engine::Color value) override;
    float GetFloat(std::string_view property) const override;
    void SetFloat(std::string_view property, float value) override;

private:
    std::map<std::string, engine::Color, std::less<>> colors_;
    std::map<std::string, float, std::less<>> floats_;
};

}  // namespace Skins
