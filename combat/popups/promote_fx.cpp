/*
 * Builds the promotion label as one rich-text string, with a colour tag before each line, then
 * stores it and hands it to the mesh if there is one.
 */
#include "combat/popups/promote_fx.hpp"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>

namespace {

// RRGGBB, upper case, alpha left out.
std::string HexRgb(engine::Color c) {
    auto channel = [](float v) {
        // Rounded, then clamped so each channel fits two hex digits: 0.5 becomes 128, or 80, and
        // 1.2 becomes 255, or FF.
        return static_cast<unsigned>(std::clamp(static_cast<int>(std::lround(v * 255.0f)), 0, 255));
    };
    // Six digits and the terminator need seven bytes.
    char buffer[8];
    std::snprintf(buffer, sizeof(buffer), "%02X%02X%02X", channel(c.r), channel(c.g), channel(c.b));
    return buffer;
}

}  // namespace

void PromoteFx::Reflect(engine::TypeBuilder<PromoteFx>& t) {
    t.Field("Text", &PromoteFx::Text)
        .Field("RegularColor", &PromoteFx::RegularColor)
        .Field("WeaponColor", &PromoteFx::WeaponColor);
}

void PromoteFx::SetWeapon(std::string_view weaponName) {
    std::string name(weaponName);
    // The unsigned char parameter matters: toupper is undefined for negative values other than
    // EOF.
    std::transform(name.begin(), name.end(), name.begin(),
                   [](unsigned char ch) { return static_cast<char>(std::toupper(ch)); });
    text_ =
        "<color=#" + HexRgb(RegularColor) + ">BLASTER:\n<color=#" + HexRgb(WeaponColor) + ">" + name + "\n";
    if (engine::TextMesh* mesh = Text.Get()) mesh->SetText(text_);
}
