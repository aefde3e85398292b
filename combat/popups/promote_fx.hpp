#pragma once
// The two-line label shown over a character whose gun was promoted: a fixed title and the new gun's name,
// each in its own colour (rich-text colour tags of the text renderer).
#include <string>
#include <string_view>

#include "platform/math/color.hpp"
#include "platform/render/text_mesh.hpp"
#include "platform/scene/behaviour.hpp"

class PromoteFx : public engine::Behaviour {
    ARENA_BEHAVIOUR(PromoteFx, engine::Behaviour)
public:
    static void Reflect(engine::TypeBuilder<PromoteFx>& t);

    engine::Color RegularColor = engine::Color::White();
    engine::Color WeaponColor = engine::Color::White();
    // The 3D text that shows the label.
    engine::Ref<engine::TextMesh> Text;

    void SetWeapon(std::string_view weaponName);
    const std::string& Label() const { return text_; }

private:
    std::string text_;
};
