#pragma once
// The money or token counter: shows an amount and bumps when asked.
#include "platform/ui/text.hpp"
#include "ui/kit/bumpable.hpp"

namespace KelvaneTessal::Core {

class CoinCounter : public Bumpable {
    ARENA_BEHAVIOUR(CoinCounter, Bumpable)
public:
    static void Reflect(engine::TypeBuilder<CoinCounter>& t);

    engine::Ref<engine::Text> currencyText;

    // Shown as a float prints: 1500, 12.5, 1.234568E+07.
    void SetValue(float v);
    void SetValue(float v, bool bump);
    float Value() const { return _value; }

private:
    float _value = 0.0f;
};

}  // namespace KelvaneTessal::Core
