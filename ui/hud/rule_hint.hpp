#pragma once
// One line on the start screen of a ladder or token level saying what wins there, so a player who has
// only met last-one-standing knows the rules before pressing play. Stage levels show nothing. It sits on
// the always-active interface root and writes the line once per level, when the level's mode appears.
#include <string>

#include "platform/ui/text.hpp"

class BaseGameMode;

class RuleHint : public engine::Behaviour {
    ARENA_BEHAVIOUR(RuleHint, engine::Behaviour)
public:
    static void Reflect(engine::TypeBuilder<RuleHint>& t);

    engine::Ref<engine::Text> HintText;
    std::string LadderHint;
    // "{seconds}" is replaced by the level's match length.
    std::string TokensHint;

    void OnFrame() override;

    // The line for a level played under `mode` ("" for a stage level or none).
    std::string LineFor(const BaseGameMode* mode) const;

private:
    engine::Ref<BaseGameMode> mode_;
};
