#pragma once
// Hides the object it sits on the moment the match ends (HUD pieces of a level, for instance). It looks
// for the level's game mode on its first frame, so it belongs on objects of level scenes.
#include "platform/scene/behaviour.hpp"

class Player;

class DisableOnGameOver : public engine::Behaviour {
    ARENA_BEHAVIOUR(DisableOnGameOver, engine::Behaviour)
public:
    void OnFirstFrame() override;

private:
    void OnGameOver(Player* leader, bool win);
};
