/*
 * Shows a level number and moves a bar to a fraction, either at once or through a tween that feeds
 * it one value after another.
 */
#include "ui/kit/level_progress.hpp"

#include <algorithm>

#include "platform/text/number_text.hpp"
#include "platform/tween/tween_manager.hpp"

namespace KelvaneTessal::Core {

void LevelProgress::Reflect(engine::TypeBuilder<LevelProgress>& t) {
    t.Field("progressbar", &LevelProgress::progressbar).Field("levelText", &LevelProgress::levelText);
}

void LevelProgress::SetLevel(int value) {
    levelText->SetText("Level " + engine::text::DecimalText(value));
}

void LevelProgress::SetProgress01(float value, bool instant) {
    if (instant) {
        progressbar->SetValue(std::clamp(value, 0.0f, 1.0f));
    } else {
        // An earlier glide still running is left to run alongside.
        engine::Ref<ProgressbarBase> bar = progressbar;
        engine::TweenManager::Get()
            .Value(_lastValue, value, 0.4f,
                   [bar](float v) {
                       if (bar) bar->SetValue(std::clamp(v, 0.0f, 1.0f));
                   })
            .SetLink(*this);
    }
    // Set to the target at once, so a glide to 0.6 begun during a glide to 0.3 starts from 0.3,
    // wherever the bar stands.
    _lastValue = value;
}

}  // namespace KelvaneTessal::Core
