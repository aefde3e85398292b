/*
 * Passes the value, clamped to 0 to 1, straight to the image's fill amount.
 */
#include "ui/hud/reload_bar.hpp"

#include <algorithm>

void ReloadBar::Reflect(engine::TypeBuilder<ReloadBar>& t) {
    t.Field("ValueProgress", &ReloadBar::ValueProgress).Field("Canvas", &ReloadBar::Canvas);
}

void ReloadBar::SetValue(float value) {
    ValueProgress->SetFillAmount(std::clamp(value, 0.0f, 1.0f));
}
