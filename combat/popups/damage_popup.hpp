#pragma once
// The number that hops over a character on every hit and heal: the amount, truncated to an integer, in
// the colour of its sign.
#include <string>

#include "combat/popups/popup.hpp"

class DamagePopup : public Popup {
    ARENA_BEHAVIOUR(DamagePopup, Popup)
public:
    static void Reflect(engine::TypeBuilder<DamagePopup>& t);

    engine::Color RegularColor = engine::Color::White();
    engine::Color PositiveColor = engine::Color::White();
    engine::Color NegativeColor = engine::Color::White();
    engine::Color CriticalColor = engine::Color::White();
    engine::Color StunColor = engine::Color::White();
    float RandomPos = 0.3f;

    // Lands scattered by up to RandomPos about the hop's end.
    void OnFirstFrame() override;

    // A plain message in the positive colour.
    void Show(const std::string& message);
    // A heal arrives positive ("+25"), a hit negative ("-30"); the flags do not change the look.
    void Show(float damage, bool isCritical, bool isStun);
};
