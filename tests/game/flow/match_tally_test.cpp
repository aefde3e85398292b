// What the player reads about the score: the opponents still standing while the match is on, and the
// user's kills on the result screen.
#include <gtest/gtest.h>

#include "combat/guns/gun.hpp"
#include "core/level_loader.hpp"
#include "platform/ui/text.hpp"
#include "tests/game/flow/flow_fixture.hpp"
#include "ui/hud/match_tally.hpp"
#include "ui/hud/rule_hint.hpp"
#include "ui/kit/screen_fail.hpp"
#include "ui/kit/screen_success.hpp"
#include "ui/kit/tessal_manager.hpp"

using KelvaneTessal::Core::TessalManager;

namespace {

// Plays matches on the real flow and compares the tally's texts with the kills dealt out. Start
// keeps a pointer to the tally once the level is ready; Kill then moves the score, and a frame is
// run before the count line is read. LineShown covers the parents' visibility too, as it asks for
// the state in the whole tree. The result texts are read after the wait for their screen.
class Tally : public test::FlowFixture {
protected:
    // The practice level, whatever the boot scene's own list holds.
    void Start() {
        Boot();
        engine::FindFirst<LevelLoader>()->levels = {SceneWrapper{2, true}};
        UntilReady();
        tally = engine::FindFirst<MatchTally>();
        ASSERT_TRUE(tally);
        ASSERT_TRUE(tally->OpponentsText);
    }
    // The damage is ten times the health left, so one hit is enough whatever the victim has, and
    // the killer's gun tells whose kill it was.
    void Kill(Player* victim, Player* killer) {
        victim->Hit(victim->Health * 10, killer->ActiveGun.Get(), nullptr, engine::Vec3::Forward());
    }
    bool LineShown() const { return tally->OpponentsText->Obj().ActiveInTree(); }
    std::string Line() const { return tally->OpponentsText->GetText(); }

    MatchTally* tally = nullptr;
};

TEST_F(Tally, CountsOpponentsDownAndShowsTheUsersKillsOnTheCompletedScreen) {
    Start();
    Frames(1);
    EXPECT_FALSE(LineShown()) << "not on the start screen";
    EXPECT_EQ(engine::FindFirst<RuleHint>()->HintText->GetText(), "") << "a stage level needs no rules line";
    BeginMatch();
    Frames(1);
    const auto& bots = Mode()->Enemies();
    ASSERT_GE(bots.size(), 3u);
    EXPECT_TRUE(LineShown());
    EXPECT_EQ(Line(), std::to_string(bots.size()) + " OPPONENTS LEFT");

    Player* user = Mode()->UserPlayer.Get();
    // Stops one short of the end to reach the singular form: with 3 bots, i takes 0 and 1, and bot
    // 2 stays up.
    for (size_t i = 0; i + 1 < bots.size(); ++i) Kill(bots[i].Get(), user);
    Frames(1);
    EXPECT_EQ(Line(), "1 OPPONENT LEFT");
    Kill(bots.back().Get(), user);
    Frames(1);
    EXPECT_FALSE(LineShown()) << "the match is over";
    Frames(2 * 60 + 2);
    ASSERT_TRUE(TessalManager::Instance().SuccessScreen()->Obj().ActiveFlag());
    EXPECT_EQ(tally->WinKillsText->GetText(), std::to_string(bots.size()) + " KILLS");
    ASSERT_TRUE(tally->WinPlaceText);
    EXPECT_FALSE(tally->WinPlaceText->Obj().ActiveInTree()) << "a stage level has no places";
}

TEST_F(Tally, ABotsKillIsNotTheUsersAndARestartCountsFromNothing) {
    Start();
    BeginMatch();
    Player* user = Mode()->UserPlayer.Get();
    Player* first = Mode()->Enemies()[0].Get();
    Player* second = Mode()->Enemies()[1].Get();
    Kill(first, second);  // in the match's first frame
    // Of the two deaths so far only this one is the user's, hence a count of 1.
    Kill(second, user);
    Frames(1);
    EXPECT_EQ(tally->UserKills(), 1);
    Kill(user, Mode()->Enemies()[2].Get());
    Frames(2 * 60 + 2);
    ASSERT_TRUE(TessalManager::Instance().FailScreen()->Obj().ActiveFlag());
    EXPECT_EQ(tally->LossKillsText->GetText(), "1 KILL");

    // The restart builds a new level: its tally starts from nothing.
    Game().OnReviveButton_Clicked(false);
    UntilReady();
    BeginMatch();
    Frames(1);
    // This is the pointer taken in Start, so the tally has to outlive the level it first counted.
    EXPECT_EQ(tally->UserKills(), 0);
    EXPECT_EQ(tally->LossKillsText->GetText(), "0 KILLS");
}

}  // namespace
