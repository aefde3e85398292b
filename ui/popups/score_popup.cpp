/*
 * Formats a score onto the referenced text mesh, warning and changing nothing when there is none.
 */
#include "ui/popups/score_popup.hpp"

#include <string>

#include "platform/core/log.hpp"

void ScorePopup::Reflect(engine::TypeBuilder<ScorePopup>& t) {
    t.Field("textfield", &ScorePopup::textfield);
}

void ScorePopup::SetScore(int32_t value) {
    engine::TextMesh* text = textfield.Get();
    if (text == nullptr) {
        engine::Log::Warning("ScorePopup on '" + Obj().Name() + "': no textfield set");
        return;
    }
    // The plus is added unconditionally: 25 gives "+25", 0 gives "+0".
    text->Text = "+" + std::to_string(value);
}
