#pragma once
// Keeps the score a player glances at: how many opponents are still standing (a HUD line while the
// match is on, in a stage level), how many the user has killed (written on both result screens) and, after a
// ladder or token match, the user's final place (with the tokens held in a token hunt). It sits on the
// always-active interface root and picks up each level's game mode as it appears, so it outlives the
// HUD pieces that hide at the end of a match.
#include "platform/ui/text.hpp"

class BaseGameMode;
class Gun;
class Player;

class MatchTally : public engine::Behaviour {
    ARENA_BEHAVIOUR(MatchTally, engine::Behaviour)
public:
    static void Reflect(engine::TypeBuilder<MatchTally>& t);

    engine::Ref<engine::Text> OpponentsText;
    engine::Ref<engine::Text> WinKillsText;
    engine::Ref<engine::Text> LossKillsText;
    // Shown only after a ranked match; a stage level's screens keep them hidden.
    engine::Ref<engine::Text> WinPlaceText;
    engine::Ref<engine::Text> LossPlaceText;

    int OpponentsLeft() const { return opponentsLeft_; }
    int UserKills() const { return userKills_; }

    void OnFrame() override;

private:
    void Follow(BaseGameMode* mode);
    void TakeUser(BaseGameMode& mode);
    void OnUserKill(Player* killer, Gun* gun, Player* victim);
    void OnGameOver(Player* leader, bool win);
    void OnBegin();
    void OnRevive();
    void ShowOpponents(int left, bool inPlay);
    void ShowKills();
    void ShowPlace(BaseGameMode* mode);

    engine::Ref<BaseGameMode> mode_;
    engine::Ref<Player> user_;
    int opponentsLeft_ = -1;
    int userKills_ = 0;
    bool inPlay_ = false;
    bool shownInPlay_ = false;
};
