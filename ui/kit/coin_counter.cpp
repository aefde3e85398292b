/*
 * Keeps the amount as a number beside its printed text, and leaves the pulse to the inherited
 * Bump, which the one-argument SetValue never starts.
 */
#include "ui/kit/coin_counter.hpp"

#include "platform/text/number_text.hpp"

namespace KelvaneTessal::Core {

void CoinCounter::Reflect(engine::TypeBuilder<CoinCounter>& t) {
    t.Field("currencyText", &CoinCounter::currencyText);
}

void CoinCounter::SetValue(float v) {
    _value = v;
    currencyText->SetText(engine::text::SingleText(v));
}

void CoinCounter::SetValue(float v, bool bump) {
    SetValue(v);
    if (bump) Bump();
}

}  // namespace KelvaneTessal::Core
