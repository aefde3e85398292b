#include "combat/popups/popup.hpp"

void Popup::Reflect(engine::TypeBuilder<Popup>& t) {
    t.Field("ExtraY", &Popup::ExtraY)
        .Field("Duration", &Popup::Duration)
        .Field("FloatDuration", &Popup::FloatDuration)
        .Field("JumpPower", &Popup::JumpPower);
}
