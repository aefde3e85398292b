// The session flow through the real boot scene and practice level: start, begin, win and lose, the
// result screens' choices, money, saving.
#include <gtest/gtest.h>

#include "combat/guns/gun.hpp"
#include "combat/pickups/money_collectible.hpp"
#include "core/level_loader.hpp"
#include "platform/ui/canvas_group.hpp"
#include "platform/ui/joystick.hpp"
#include "platform/ui/text.hpp"
#include "progress/items/player_gun_definition.hpp"
#include "progress/save/save_data.hpp"
#include "progress/save/save_manager.hpp"
#include "progress/shop/gun_shop.hpp"
#include "progress/shop/gun_shop_item.hpp"
#include "tests/game/flow/flow_fixture.hpp"
#include "ui/kit/level_progress.hpp"
#include "ui/kit/screen_fail.hpp"
#include "ui/kit/screen_success.hpp"
#include "ui/kit/tessal_manager.hpp"

using KelvaneTessal::Core::TessalManager;

namespace {

// Drives the game from boot to result screen and checks each step through live objects, the log
// lines read by Lines() and the save record. StartOnStartScreen comes first in nearly every case,
// then BeginMatch, then Win or Lose, directly or through the two helpers that also wait for the
// result screen. After that a test calls the button handlers on GameController and runs frames
// until the ad answer or the level load has taken effect. Money, level number and save record are
// shared by these steps, so their order matters.
class SessionFlow : public test::FlowFixture {
protected:
    // These cases are written against the practice level (its middle wall, its two bots), so the
    // loader plays it for every level number, whatever the boot scene's own list holds.
    void StartOnStartScreen(engine::AdsSdkSettings ads = {}) {
        Boot(ads);
        // The list is swapped after Boot, because the loader must exist to be found, and before
        // UntilReady, because the level load is requested once frames run.
        engine::FindFirst<LevelLoader>()->levels = {SceneWrapper{kPracticeScene, true}};
        UntilReady();
    }
    static constexpr int kPracticeScene = 2;

    // Matches on the gun's id and gives null when no card has it. The tests use the result
    // unchecked, so pass only ids the shop holds.
    GunShopItem* Card(std::string_view id) {
        for (const auto& card : engine::FindFirst<GunShop>()->ShopItems())
            if (card->GunDefinition()->id == id) return card.Get();
        return nullptr;
    }
    bool StartScreenShown() { return TessalManager::Instance().startScreen->ActiveFlag(); }
    bool JoystickShown() { return Game().Joystick->Obj().ActiveFlag(); }
    // Wins the match and waits for the completed screen.
    void WinToCompletedScreen() {
        BeginMatch();
        Win();
        // The result screen opens two seconds after the match ends, 120 frames at 60 a second; two
        // more frames give it room to appear.
        Frames(2 * 60 + 2);
        // A failed ASSERT leaves only this helper, not the test that called it.
        ASSERT_TRUE(TessalManager::Instance().SuccessScreen()->Obj().ActiveFlag());
    }
    void LoseToFailedScreen() {
        BeginMatch();
        Lose();
        Frames(2 * 60 + 2);
        ASSERT_TRUE(TessalManager::Instance().FailScreen()->Obj().ActiveFlag());
    }
};

TEST_F(SessionFlow, FirstStartWithAnEmptySaveWaitsOnTheStartScreenOfLevelOne) {
    StartOnStartScreen();
    // Levels are counted from zero here and in the save record, but from one on screen: 0 reads
    // "Level 1".
    EXPECT_EQ(Game().CurrentLevel(), 0);
    EXPECT_EQ(Game().Money(), 0);
    EXPECT_EQ(Engine().Scenes().ActiveScene()->Name(), "Practice");
    EXPECT_EQ(TessalManager::Instance().Progress().levelText->GetText(), "Level 1");
    EXPECT_TRUE(StartScreenShown());
    EXPECT_FALSE(JoystickShown());
    SaveData* record = SaveManager::Instance().Get<SaveData>();
    EXPECT_EQ(record->UnlockedGunsID, std::vector<std::string>{"pistol"});
    EXPECT_EQ(record->UnlockedSkinsID, std::vector<std::string>{"default"});
    // Owned guns show no buy button; the rest are locked and, at a balance of 0, not affordable.
    EXPECT_FALSE(Card("pistol")->IsLocked());
    EXPECT_TRUE(Card("shotgun")->IsLocked());
    EXPECT_FALSE(Card("shotgun")->ButtonBuy->GetBehaviour<engine::CanvasGroup>()->Interactable());
    EXPECT_FALSE(std::filesystem::exists(SaveFile())) << "nothing is written until something changes";
}

TEST_F(SessionFlow, LoadingScreenIsUpFromTheLoadRequestToTheEndOfTheFrameTheLoadCompletes) {
    StartOnStartScreen();
    ASSERT_EQ(Lines("loading_screen_shown").size(), 1u);
    ASSERT_EQ(Lines("scene_loaded").size(), 2u);
    const int shown = FrameOf(Lines("loading_screen_shown")[0]);
    // Index 1 is the second load of the run, the one the loading screen covers. If the screen is
    // shown in frame 10, the load must complete in frame 11 and the screen hide in frame 11 too.
    const int loaded = FrameOf(Lines("scene_loaded")[1]);
    const int hidden = FrameOf(Lines("loading_screen_hidden")[0]);
    EXPECT_EQ(loaded, shown + 1);
    EXPECT_EQ(hidden, loaded) << "hidden at the end of the frame in which the load is found complete";
    EXPECT_FALSE(TessalManager::Instance().loadingScreen->ActiveFlag());
}

TEST_F(SessionFlow, LosingFocusBeforeAnyLevelHasLoadedWritesNoFile) {
    Boot();
    // Focus is lost twice: once straight after boot and once with the level load pending.
    // UntilReady is left out because it would run past that window.
    Engine().SendFocusChanged(false);
    Frames(1);  // the level's load has been asked for, not completed
    Engine().SendFocusChanged(false);
    EXPECT_TRUE(Lines("save_written").empty());
    EXPECT_FALSE(std::filesystem::exists(SaveFile()));
}

TEST_F(SessionFlow, TheUsersMoneyReachesTheBalanceAndTheFileABotsDoesNot) {
    StartOnStartScreen();
    BeginMatch();
    Player* bot = Mode()->Enemies().front().Get();
    bot->SetMoneyAmount(70);
    EXPECT_EQ(Game().Money(), 0);
    EXPECT_TRUE(Lines("money_set").empty());

    Mode()->UserPlayer->SetMoneyAmount(30);
    EXPECT_EQ(Game().Money(), 30);
    // Exactly one write also proves that the bot's 70 caused none.
    ASSERT_EQ(Lines("save_written").size(), 1u);
    EXPECT_NE(Lines("save_written")[0].find("\"money\":30"), std::string::npos);
    // The log line alone is not taken as proof of a file on disk, so the save is flushed before
    // looking for it.
    SaveManager::Instance().Flush();
    EXPECT_TRUE(std::filesystem::exists(SaveFile()));
}

TEST_F(SessionFlow, AWinSweepsTheMoneyLeftOnTheGroundAndOpensTheCompletedScreenAfterTwoSeconds) {
    StartOnStartScreen();
    BeginMatch();
    Win();
    EXPECT_FALSE(Game().PendingGameStart());
    EXPECT_FALSE(JoystickShown());
    ASSERT_EQ(Lines("game_over").size(), 1u);
    EXPECT_NE(Lines("game_over")[0].find("\"win\":true"), std::string::npos);
    for (MoneyCollectible* money : engine::FindAll<MoneyCollectible>()) EXPECT_TRUE(money->Used);
    // The balance was 0 at the start, so the user's money, the game's balance and the level's take
    // must all be this number. Being above 0 also shows that there was money to sweep.
    const int take = Mode()->UserPlayer->Money;
    EXPECT_GT(take, 0) << "two bots dropped money, credited to the winner at once";
    EXPECT_EQ(Game().Money(), take);

    // 118 frames, then 4 more, put the two checks on either side of frame 120.
    Frames(2 * 60 - 2);
    EXPECT_FALSE(TessalManager::Instance().SuccessScreen()->Obj().ActiveFlag());
    Frames(4);
    auto* screen = TessalManager::Instance().SuccessScreen();
    ASSERT_TRUE(screen->Obj().ActiveFlag());
    EXPECT_EQ(screen->levelText->GetText(), "LEVEL 1");
    EXPECT_EQ(screen->MoneyText->GetText(), "+" + std::to_string(take));
    EXPECT_EQ(Mode()->CollectedMoney, take);
}

struct ClaimCase {
    engine::RewardedOutcome outcome;
    bool bonusPaid;
};

class ClaimFiveFold : public SessionFlow, public ::testing::WithParamInterface<ClaimCase> {};

TEST_P(ClaimFiveFold, PaysFourTimesTheTakeOnlyWhenTheRewardedAdReportsShownAndAdvancesEitherWay) {
    engine::AdsSdkSettings ads;
    // The outcome has to be set before StartOnStartScreen, which hands the settings to Boot.
    ads.rewardedOutcome = GetParam().outcome;
    StartOnStartScreen(ads);
    WinToCompletedScreen();
    // Both values are read before the click, since the bonus changes the balance and the next
    // level brings its own mode.
    const int take = Mode()->CollectedMoney;
    const int before = Game().Money();

    GameController::Instance().OnNextLevelButton_Clicked(true);
    EXPECT_EQ(Game().CurrentLevel(), 0) << "nothing happens until the ad answers";
    Frames(3);
    EXPECT_EQ(Game().CurrentLevel(), 1);
    // The take is already in the balance, so four more make five-fold. With a take of 30 and a
    // balance of 30, a watched ad gives 30 + 120 = 150; one closed early leaves 30.
    EXPECT_EQ(Game().Money(), before + (GetParam().bonusPaid ? 4 * take : 0));
    UntilReady();
    EXPECT_TRUE(StartScreenShown());
    EXPECT_EQ(TessalManager::Instance().Progress().levelText->GetText(), "Level 2");
    EXPECT_EQ(SaveManager::Instance().Get<SaveData>()->Level, 1);
}

INSTANTIATE_TEST_SUITE_P(Outcomes, ClaimFiveFold,
                         ::testing::Values(ClaimCase{engine::RewardedOutcome::WatchedToEnd, true},
                                           ClaimCase{engine::RewardedOutcome::ClosedEarly, false}));

TEST_F(SessionFlow, NextLevelWithoutClaimBeforeTheFirstInterstitialIsDueAdvancesAtOnce) {
    StartOnStartScreen();
    WinToCompletedScreen();
    const int money = Game().Money();
    GameController::Instance().OnNextLevelButton_Clicked(false);
    // The first interstitial request of a run is refused by the spacing: the answer comes within the call.
    EXPECT_EQ(Game().CurrentLevel(), 1);
    EXPECT_EQ(Game().Money(), money);
    EXPECT_TRUE(Game().PendingGameStart());
    EXPECT_FALSE(TessalManager::Instance().SuccessScreen()->Obj().ActiveFlag());
    // A refused request still logs its outcome, with shown as false.
    ASSERT_EQ(Lines("ad_outcome").size(), 1u);
    EXPECT_NE(Lines("ad_outcome")[0].find("\"shown\":false"), std::string::npos);
    UntilReady();
    EXPECT_EQ(Engine().Scenes().ActiveScene()->Name(), "Practice")
        << "past the list, the cycling level repeats";
}

TEST_F(SessionFlow, ReviveWithTheAdShownContinuesTheSameMatchAndReportsALaterGameOver) {
    StartOnStartScreen();
    LoseToFailedScreen();
    BaseGameMode* mode = Mode();
    GameController::Instance().OnReviveButton_Clicked(true);
    Frames(3);
    EXPECT_EQ(Mode(), mode) << "the same level goes on";
    EXPECT_FALSE(Mode()->UserPlayer->IsDead);
    EXPECT_TRUE(JoystickShown());
    EXPECT_FALSE(Game().GameOverFx->ActiveFlag());
    EXPECT_FALSE(StartScreenShown());
    EXPECT_FALSE(TessalManager::Instance().FailScreen()->Obj().ActiveFlag());

    // The second loss shows that revive re-armed the match: a mode still counting itself as over
    // would log no second game_over.
    Lose();
    EXPECT_EQ(Lines("game_over").size(), 2u);
    EXPECT_TRUE(Game().GameOverFx->ActiveFlag());
}

TEST_F(SessionFlow, ReviveWithTheAdClosedEarlyRestartsTheLevelOnTheStartScreen) {
    engine::AdsSdkSettings ads;
    ads.rewardedOutcome = engine::RewardedOutcome::ClosedEarly;
    StartOnStartScreen(ads);
    LoseToFailedScreen();
    // A Ref, unlike a raw pointer, tests false once its object is destroyed, which is how the
    // reload is detected below.
    engine::Ref<BaseGameMode> old = Mode();
    GameController::Instance().OnReviveButton_Clicked(true);
    Frames(3);
    UntilReady();
    EXPECT_FALSE(old) << "the level was reloaded";
    EXPECT_EQ(Game().CurrentLevel(), 0);
    EXPECT_TRUE(StartScreenShown());
    EXPECT_TRUE(Game().PendingGameStart());
}

TEST_F(SessionFlow, BuyingAGunWithExactlyItsPriceSucceedsAndLeavesNothing) {
    StartOnStartScreen();
    Game().SetMoney(250);
    GunShopItem* shotgun = Card("shotgun");
    auto* buy = shotgun->ButtonBuy->GetBehaviour<engine::CanvasGroup>();
    // No frame runs after SetMoney, so the cards must refresh within that call. At 250 the shotgun
    // is affordable and the rifle stays dimmed.
    EXPECT_EQ(buy->Alpha(), 1.0f);
    EXPECT_TRUE(buy->Interactable());
    EXPECT_EQ(Card("rifle")->ButtonBuy->GetBehaviour<engine::CanvasGroup>()->Alpha(), 0.5f);

    shotgun->ButtonBuyPressed();
    EXPECT_EQ(Game().Money(), 0);
    EXPECT_FALSE(shotgun->IsLocked());
    EXPECT_FALSE(shotgun->ButtonBuy->ActiveFlag());
    EXPECT_EQ(SaveManager::Instance().Get<SaveData>()->UnlockedGunsID,
              (std::vector<std::string>{"pistol", "shotgun"}));
    ASSERT_EQ(Lines("purchase").size(), 1u);

    // Pressed again (with no money left) it is refused and changes nothing.
    EXPECT_FALSE(Game().PurchaseGun(Card("rifle")->GunDefinition()));
    EXPECT_EQ(Lines("purchase").size(), 1u);
}

TEST_F(SessionFlow, MoneyDroppedBesideAWallNeverLandsInsideOrBeyondIt) {
    StartOnStartScreen();
    BeginMatch();
    // The practice level's middle wall stands at x = 0, z in [-3, 3], one unit thick.
    Player* bot = Mode()->Enemies().front().Get();
    for (int death = 0; death < 10; ++death) {
        // The wall's face is at x = 0.5, so the bot dies 0.4 from it. Ten deaths give many landing
        // spots to check.
        bot->Respawn({0.9f, 0.0f, 0.0f});
        bot->Die();
    }
    Frames(60);
    int dropped = 0;
    for (MoneyCollectible* money : engine::FindAll<MoneyCollectible>()) {
        engine::Vec3 at = money->Obj().Position();
        // Money that went through the wall, say to x = -2, passes this filter on purpose, so that
        // the check below can fail on it.
        if (std::abs(at.z) > 5.0f || at.x < -5.0f) continue;  // not from this drop
        ++dropped;
        EXPECT_NEAR(at.y, 0.2f, 1e-4f);
        // Money must lie half a unit clear of the wall: x from 0.5 + 0.5, or z from 3 + 0.5 past
        // its end. So (-1, 0) fails, while (-1, 4) is beside the end and passes.
        EXPECT_TRUE(at.x >= 1.0f || std::abs(at.z) >= 3.5f) << "landed at " << at.x << ", " << at.z;
    }
    // Without this the test would pass when the filter left nothing to check.
    EXPECT_GT(dropped, 0);
}

}  // namespace
