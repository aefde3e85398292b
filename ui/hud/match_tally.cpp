/*
 * Follows one game mode at a time and turns its events into text. OnFrame looks for a mode while
 * none is held; Follow then clears the previous level's figures and subscribes to begin, over and
 * revive, which switch inPlay_. Kills arrive through the user's own event once TakeUser has found
 * the user, while the opponents are counted afresh in each frame that has a mode. The Show methods
 * skip texts that are not set.
 */
#include "ui/hud/match_tally.hpp"

#include <string>

#include "combat/player.hpp"
#include "core/base_game_mode.hpp"
#include "core/kill_confirmed_game_mode.hpp"
#include "core/ranked_game_mode.hpp"
#include "platform/scene/engine.hpp"
#include "ui/hud/place_text.hpp"

void MatchTally::Reflect(engine::TypeBuilder<MatchTally>& t) {
    t.Field("OpponentsText", &MatchTally::OpponentsText)
        .Field("WinKillsText", &MatchTally::WinKillsText)
        .Field("LossKillsText", &MatchTally::LossKillsText)
        .Field("WinPlaceText", &MatchTally::WinPlaceText)
        .Field("LossPlaceText", &MatchTally::LossPlaceText);
}

void MatchTally::OnFrame() {
    BaseGameMode* mode = mode_.Get();
    if (!mode) {
        // Between levels there is no mode; the look-up stops as soon as the next level's appears.
        mode = engine::FindFirst<BaseGameMode>();
        if (!mode) {
            // The last count is passed back so that only the visibility changes.
            ShowOpponents(opponentsLeft_, false);
            return;
        }
        Follow(mode);
    }
    // Tried every frame, as the mode may not have its user yet when it is first found.
    TakeUser(*mode);
    int left = 0;
    for (const engine::Ref<Player>& p : mode->Enemies()) {
        const Player* enemy = p.Get();
        if (enemy && !enemy->IsDead && enemy->Obj().ActiveInTree()) ++left;
    }
    // Ladder and token combatants come back, so a count of those standing tells a player nothing there
    // (and its line would sit on the token hunt's timer).
    ShowOpponents(left, inPlay_ && !dynamic_cast<const RankedGameMode*>(mode));
}

void MatchTally::Follow(BaseGameMode* mode) {
    mode_ = mode;
    user_ = nullptr;
    userKills_ = 0;
    inPlay_ = false;
    // No real count is -1, so the next count passed to ShowOpponents cannot match the stored one
    // and the line is written anew.
    opponentsLeft_ = -1;
    mode->OnGameBegin.Subscribe(this, &MatchTally::OnBegin);
    mode->OnGameOver.Subscribe(this, &MatchTally::OnGameOver);
    mode->OnGameRevive.Subscribe(this, &MatchTally::OnRevive);
    ShowKills();
    ShowPlace(nullptr);
}

void MatchTally::OnUserKill(Player* /*killer*/, Gun* /*gun*/, Player* /*victim*/) {
    ++userKills_;
    ShowKills();
}

void MatchTally::TakeUser(BaseGameMode& mode) {
    // The first check keeps the subscription to one per user; a second would count each kill
    // twice.
    if (user_ || !mode.UserPlayer) return;
    user_ = mode.UserPlayer;
    user_->OnMakeKill.Subscribe(this, &MatchTally::OnUserKill);
}

void MatchTally::OnBegin() {
    inPlay_ = true;
    if (BaseGameMode* mode = mode_.Get()) TakeUser(*mode);  // kills in the match's first frame count too
}

void MatchTally::OnGameOver(Player* /*leader*/, bool /*win*/) {
    inPlay_ = false;
    ShowPlace(mode_.Get());
}

void MatchTally::OnRevive() {
    inPlay_ = true;
}

void MatchTally::ShowOpponents(int left, bool inPlay) {
    if (left == opponentsLeft_ && inPlay == shownInPlay_) return;  // text only changes with the count
    // Stored even without a text to write, since OpponentsLeft reports it.
    opponentsLeft_ = left;
    shownInPlay_ = inPlay;
    engine::Text* text = OpponentsText.Get();
    if (!text) return;
    text->Obj().SetActive(inPlay);
    if (inPlay) text->SetText(left == 1 ? "1 OPPONENT LEFT" : std::to_string(left) + " OPPONENTS LEFT");
}

void MatchTally::ShowKills() {
    const std::string line = userKills_ == 1 ? "1 KILL" : std::to_string(userKills_) + " KILLS";
    if (WinKillsText) WinKillsText->SetText(line);
    if (LossKillsText) LossKillsText->SetText(line);
}

// Zero stands for no place: a null or unranked mode hides both lines, which is how Follow clears
// the last level's result.
void MatchTally::ShowPlace(BaseGameMode* mode) {
    const auto* ranked = dynamic_cast<const RankedGameMode*>(mode);
    const int place = ranked ? ranked->FinalPlace() : 0;
    std::string line;
    if (place > 0) {
        const bool tokens = dynamic_cast<const KillConfirmedGameMode*>(ranked) != nullptr;
        line = PlaceLine(place, tokens ? ranked->FinalScore() : -1);
    }
    for (const engine::Ref<engine::Text>& ref : {WinPlaceText, LossPlaceText}) {
        engine::Text* text = ref.Get();
        if (!text) continue;
        text->Obj().SetActive(place > 0);
        text->SetText(line);
    }
}
