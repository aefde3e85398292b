#include "combat/popups/damage_popup.hpp"

#include <cstdint>

#include "platform/core/random.hpp"
#include "platform/text/number_text.hpp"

void DamagePopup::Reflect(engine::TypeBuilder<DamagePopup>& t) {
    t.Field("RegularColor", &DamagePopup::RegularColor)
        .Field("PositiveColor", &DamagePopup::PositiveColor)
        .Field("NegativeColor", &DamagePopup::NegativeColor)
        .Field("CriticalColor", &DamagePopup::CriticalColor)
        .Field("StunColor", &DamagePopup::StunColor)
        .Field("RandomPos", &DamagePopup::RandomPos);
}

void DamagePopup::OnFirstFrame() {
    // Every popup re-seeds the shared generator from a draw of its own; later users of it see the change.
    engine::Random::Seed(static_cast<uint64_t>(engine::Random::Range(0, 1000)));
    const float rx = engine::Random::Range(-RandomPos, RandomPos);
    const float ry = engine::Random::Range(-RandomPos, RandomPos);
    const float rz = engine::Random::Range(-RandomPos, RandomPos);
    Hop(engine::Vec3{rx, ExtraY + ry, rz});
}

void DamagePopup::Show(const std::string& message) {
    SetColor(PositiveColor);
    SetText(message);
}

void DamagePopup::Show(float damage, bool /*isCritical*/, bool /*isStun*/) {
    // Truncated toward zero: a heal of 25.9 shows +25, a hit of 0.4 shows 0.
    const auto amount = static_cast<std::int64_t>(damage);
    if (damage > 0.0f) {
        SetColor(PositiveColor);
        SetText("+" + engine::text::DecimalText(amount));
    } else if (damage < 0.0f) {
        SetColor(NegativeColor);
        SetText(engine::text::DecimalText(amount));
    } else {
        SetColor(RegularColor);
        SetText("0");
    }
}
