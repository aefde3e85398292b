#include "ui/hud/respawn_countdown.hpp"

#include <cmath>

#include "core/kill_confirmed_game_mode.hpp"
#include "platform/scene/engine.hpp"

void RespawnCountdown::Reflect(engine::TypeBuilder<RespawnCountdown>& t) {
    t.Field("CountdownText", &RespawnCountdown::CountdownText).Field("Lead", &RespawnCountdown::Lead);
}

void RespawnCountdown::OnFrame() {
    BaseGameMode* mode = mode_.Get();
    if (!mode) {
        mode = engine::FindFirst<BaseGameMode>();
        mode_ = mode;
    }
    const auto* hunt = dynamic_cast<const KillConfirmedGameMode*>(mode);
    // Rounded up: "3" from the death until two seconds are left, and never "0" while still down.
    Show(hunt ? static_cast<int>(std::ceil(hunt->UserRespawnSecondsLeft())) : 0);
}

void RespawnCountdown::Show(int seconds) {
    if (seconds == shown_) return;  // the text only changes with the whole seconds
    shown_ = seconds;
    engine::Text* text = CountdownText.Get();
    if (!text) return;
    text->Obj().SetActive(seconds > 0);
    if (seconds > 0) text->SetText(Lead + std::to_string(seconds));
}
