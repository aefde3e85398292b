/*
 * Waits for a game mode, then writes one line chosen by the mode's type. OnFrame does the waiting
 * and LineFor the choosing, without touching the text itself.
 */
#include "ui/hud/rule_hint.hpp"

#include "core/gun_game_game_mode.hpp"
#include "core/kill_confirmed_game_mode.hpp"
#include "platform/scene/engine.hpp"

void RuleHint::Reflect(engine::TypeBuilder<RuleHint>& t) {
    t.Field("HintText", &RuleHint::HintText)
        .Field("LadderHint", &RuleHint::LadderHint)
        .Field("TokensHint", &RuleHint::TokensHint);
}

void RuleHint::OnFrame() {
    if (mode_) return;
    BaseGameMode* mode = engine::FindFirst<BaseGameMode>();
    if (!mode) return;  // between levels: the next level's line comes with its mode
    mode_ = mode;
    // A stage level writes an empty line, which clears the previous level's hint.
    if (engine::Text* text = HintText.Get()) text->SetText(LineFor(mode));
}

std::string RuleHint::LineFor(const BaseGameMode* mode) const {
    if (dynamic_cast<const GunGameGameMode*>(mode)) return LadderHint;
    if (const auto* hunt = dynamic_cast<const KillConfirmedGameMode*>(mode)) {
        // A copy, so TokensHint keeps its placeholder for the next level's length.
        std::string line = TokensHint;
        static constexpr std::string_view kSeconds = "{seconds}";
        if (const size_t at = line.find(kSeconds); at != std::string::npos)
            line.replace(at, kSeconds.size(), std::to_string(hunt->GameDurationSeconds));
        return line;
    }
    return {};
}
