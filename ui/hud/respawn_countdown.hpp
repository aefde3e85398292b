#pragma once
// The seconds until the user is back, over the middle of the screen while the user is down in a token
// hunt. The ladder announces its respawns on the message line; the token hunt itself stays silent, so
// without this a dead user would stare at the arena not knowing whether the match had left it behind.
#include <string>

#include "platform/ui/text.hpp"

class BaseGameMode;

class RespawnCountdown : public engine::Behaviour {
    ARENA_BEHAVIOUR(RespawnCountdown, engine::Behaviour)
public:
    static void Reflect(engine::TypeBuilder<RespawnCountdown>& t);

    // Shown only while counting; its object is switched off otherwise.
    engine::Ref<engine::Text> CountdownText;
    // Written before the whole seconds left.
    std::string Lead = "BACK IN ";

    void OnFrame() override;

private:
    void Show(int seconds);

    engine::Ref<BaseGameMode> mode_;
    int shown_ = -1;
};
