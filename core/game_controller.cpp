/*
 * Runs the session as a loop: load the progress, start loading a level, wait on the start screen,
 * begin the match, follow its end, then let the result screen's choice lead to the next level, a
 * revive or a restart. Those choices pass through an ad, whose callback carries the flow on. Level
 * and money live in members and are copied to the save record on saving, while the unlocked ids
 * are edited in the record itself. pendingGameStart and the OnGameOver subscription keep the steps
 * in order.
 */
#include "core/game_controller.hpp"

#include <algorithm>

#include "combat/player.hpp"
#include "core/base_game_mode.hpp"
#include "core/flow_record.hpp"
#include "core/flow_ui.hpp"
#include "core/level_loader.hpp"
#include "platform/core/log.hpp"
#include "platform/ui/joystick.hpp"
#include "progress/items/player_gun_definition.hpp"
#include "progress/items/player_skin_definition.hpp"
#include "progress/save/save_data.hpp"
#include "progress/save/save_manager.hpp"
#include "progress/shop/gun_shop.hpp"
#include "services/ads/rewarded.hpp"
#include "services/analytics/analytics.hpp"

namespace {

// LoadGame keeps pointers into this record, so it has to stay the same object while the controller
// runs.
SaveData* Record() {
    return SaveManager::Instance().Get<SaveData>();
}

void NoteButton(std::string_view screen, std::string_view button) {
    // The temporary Line dies at the semicolon, which writes the line; the other helpers here rely
    // on the same.
    FlowRecord::NoteIfRecording("button_pressed").Str("screen", screen).Str("button", button);
}

void NoteAdRequested(std::string_view kind, std::string_view purpose) {
    FlowRecord::NoteIfRecording("ad_requested").Str("kind", kind).Str("purpose", purpose);
}

void NoteAdOutcome(std::string_view kind, std::string_view purpose, bool shown) {
    FlowRecord::NoteIfRecording("ad_outcome").Str("kind", kind).Str("purpose", purpose).Bool("shown", shown);
}

// The result screen led on: to the next level or to this one again.
void NoteDecided(int level, int nextLevel, std::string_view outcome, int money) {
    FlowRecord::NoteIfRecording("match_decided")
        .Int("level", level)
        .Str("outcome", outcome)
        .Int("next_level", nextLevel)
        .Int("money", money);
}

void NoteAnalytics(std::string_view name, int level) {
    FlowRecord::NoteIfRecording("analytics_sent").Str("name", name).Int("level", level);
}

}  // namespace

void GameController::Reflect(engine::TypeBuilder<GameController>& t) {
    // Content refers to these strings, not to the C++ names: renaming one here cuts off the values
    // and button calls authored under it.
    t.Field("UserPlayerBulletSpeedMul", &GameController::UserPlayerBulletSpeedMul)
        .Field("UserPlayerSpeedMul", &GameController::UserPlayerSpeedMul)
        .Field("EnemyPlayerSpeedMul", &GameController::EnemyPlayerSpeedMul)
        .Field("FireRateMul", &GameController::FireRateMul)
        .Field("BulletDamageMul", &GameController::BulletDamageMul)
        .Field("DefaultUnlockedGuns", &GameController::DefaultUnlockedGuns)
        .Field("DefaultUnlockedSkins", &GameController::DefaultUnlockedSkins)
        .Field("GameOverFx", &GameController::GameOverFx)
        .Operation("BeginGame", &GameController::BeginGame)
        .Operation("OnNextLevelButton_Clicked", &GameController::OnNextLevelButton_Clicked)
        .Operation("OnReviveButton_Clicked", &GameController::OnReviveButton_Clicked)
        .Operation("Debug_ShowRewarded", &GameController::Debug_ShowRewarded)
        .Operation("Debug_ShowInterstitial", &GameController::Debug_ShowInterstitial);
}

BaseGameMode* GameController::FindGameMode() {
    return engine::FindFirst<BaseGameMode>();
}

void GameController::OnCreate() {
    Joystick = engine::FindFirst<engine::Joystick>();
    levelLoader = engine::FindFirst<LevelLoader>();
}

void GameController::OnFirstFrame() {
    // Comes first because all that follows uses the level, the money and the list pointers it
    // sets.
    LoadGame();
    flow_ui::SetLevel(currentLevel + 1);
    // The load runs as a routine, so nothing below may count on the level's mode; BeginGame looks
    // it up when the user starts.
    if (levelLoader) StartRoutine(levelLoader->LoadLevel(currentLevel));
    gunShop = engine::FindFirst<GunShop>();
    if (gunShop) {
        gunShop->OnSelectGun.Subscribe(this, &GameController::OnSelectGun);
        gunShop->UpdateUnlockedItems(Record()->GetUnlockedGuns());
    }
    // Follows the shop lookup so that the shop, too, receives the starting money.
    UpdateMoneyUI(false);
    BeforeStartGame();
}

void GameController::LoadGame() {
    SaveData* record = Record();
    // The defaults are added on every load, so a gun or skin put on these lists later also reaches
    // players with an existing save.
    for (const auto& gun : DefaultUnlockedGuns)
        if (gun) record->AddUnlockedGun(gun->id);
    for (const auto& skin : DefaultUnlockedSkins)
        if (skin) record->AddUnlockedSkin(skin->id);
    currentLevel = record->Level;
    money = record->Money;
    // These point at the vectors, not at their elements, so they stay valid when a purchase makes
    // a list grow.
    unlockedGunsIDs = &record->UnlockedGunsID;
    unlockedSkinsIDs = &record->UnlockedSkinsID;
}

void GameController::SaveGame() {
    SaveGameWith(FindGameMode());
}

void GameController::SaveGameWith(BaseGameMode* mode) {
    // The equipped gun and skin are read from the user's character, so without a mode and its
    // character nothing is written.
    if (!mode || !mode->UserPlayer) return;
    Player& user = *mode->UserPlayer;
    SaveData* record = Record();
    record->Level = currentLevel;
    record->Money = money;
    record->EquippedGunID = user.GetGunID();
    record->EquippedSkinID = user.GetSkinID();
    // No effect while these are the record's own lists, which they are after LoadGame.
    if (unlockedGunsIDs && unlockedGunsIDs != &record->UnlockedGunsID)
        for (const std::string& id : *unlockedGunsIDs) record->AddUnlockedGun(id);
    if (unlockedSkinsIDs && unlockedSkinsIDs != &record->UnlockedSkinsID)
        for (const std::string& id : *unlockedSkinsIDs) record->AddUnlockedSkin(id);
    SaveManager::Instance().SaveGame(*record);
    FlowRecord::NoteIfRecording("save_written").Int("level", record->Level).Int("money", record->Money);
}

void GameController::BeforeStartGame() {
    SetGameOverFxActive(false);
    flow_ui::SetStartScreenActive(true);
    SetJoystickEnabled(false);
    // Lets BeginGame through; without it a click on the start screen begins nothing.
    pendingGameStart = true;
}

void GameController::SetJoystickEnabled(bool enabled) {
    if (Joystick) Joystick->SetEnabled(enabled);
}

void GameController::SetGameOverFxActive(bool active) {
    if (GameOverFx) GameOverFx->SetActive(active);
}

void GameController::BeginGame() {
    NoteButton("start", "begin");
    Analytics::Instance().LevelStarted(currentLevel);
    NoteAnalytics("level_started", currentLevel);
    if (!pendingGameStart) return;
    BaseGameMode* mode = FindGameMode();
    // Until the level has a mode with IsGameBegin set, the click ends here with the start screen
    // still up and pendingGameStart still true, so a later click can try again.
    if (!mode || !mode->IsGameBegin) return;
    SetGameOverFxActive(false);
    flow_ui::SetStartScreenActive(false);
    SetJoystickEnabled(true);
    // Raises the character's money event; the mode passes the same value back to SetMoney, which then
    // changes nothing.
    if (mode->UserPlayer) mode->UserPlayer->SetMoneyAmount(money);
    mode->BeginGame();
    // Lasts for one run of the match: OnGameOver removes it and Revive adds it back.
    mode->OnGameOver.Subscribe(this, &GameController::OnGameOver);
    FlowRecord::NoteIfRecording("match_begun").Int("level", currentLevel).Int("money", money);
}

void GameController::OnGameOver(Player* winner, bool win) {
    {
        // The inner braces write this line out before NoteAnalytics starts the next one; both are
        // built in the record's single buffer.
        auto line = FlowRecord::NoteIfRecording("game_over");
        line.Bool("win", win);
        if (winner)
            line.Str("leader", winner->Obj().Name());
        else
            line.Null("leader");
    }
    if (win) {
        Analytics::Instance().LevelCompleted(currentLevel);
        NoteAnalytics("level_completed", currentLevel);
    } else {
        Analytics::Instance().LevelFailed(currentLevel);
        NoteAnalytics("level_failed", currentLevel);
    }
    // Has stayed true throughout the match; BeforeStartGame sets it again for the next one.
    pendingGameStart = false;
    SetJoystickEnabled(false);
    // Dropped here so that Revive, which subscribes again on the same mode, does not leave two
    // subscriptions.
    if (BaseGameMode* mode = FindGameMode()) mode->OnGameOver.Unsubscribe(this, &GameController::OnGameOver);
    SetGameOverFxActive(true);
}

void GameController::SetMoney(int value) {
    if (value == money) return;
    FlowRecord::NoteIfRecording("money_set").Int("old", money).Int("new", value);
    // Set before SaveGame, which copies the member into the record.
    money = value;
    SaveGame();
    UpdateMoneyUI(true);
}

void GameController::UpdateMoneyUI(bool bump) {
    flow_ui::SetMoney(money, bump);
    if (gunShop) gunShop->OnMoneyCountChanged(money);
}

bool GameController::PurchaseGun(const std::shared_ptr<PlayerGunDefinition>& gun) {
    // Money equal to the price is enough: 100 buys a gun for 100 and leaves 0. The list pointer is
    // null until LoadGame has run, and then the purchase is refused.
    if (!gun || !unlockedGunsIDs || money < gun->price) return false;
    FlowRecord::NoteIfRecording("purchase").Str("id", gun->id).Int("price", gun->price);
    Analytics::Instance().SpendMoney(gun->price, "Virtual", "Purchase", gun->friendlyName);
    NoteAnalytics("spend_money", currentLevel);
    // Goes into the save record's own list before SetMoney, so the save made there holds both the
    // gun and the reduced money.
    unlockedGunsIDs->push_back(gun->id);
    SetMoney(money - gun->price);
    return true;
}

void GameController::OnSelectGun(std::shared_ptr<PlayerGunDefinition> gun) {
    if (BaseGameMode* mode = FindGameMode()) mode->OnUIGunSelected(std::move(gun));
}

void GameController::OnNextLevelButton_Clicked(bool claimX5) {
    NoteButton("completed", claimX5 ? "claim_x5" : "next");
    // Kept in a member because NextLevel runs later, from the ad callback, and needs to know which
    // button was pressed.
    claimX5_ = claimX5;
    Rewarded::Boot();
    // The callbacks may run after this object is gone, so they hold a reference they can test
    // instead of a bare this. Each is set before its ad is requested, so an outcome reported at
    // once is not missed.
    engine::Ref<GameController> self(this);
    if (claimX5) {
        Rewarded::RewardedShown = [self](bool shown) {
            NoteAdOutcome("rewarded", "claim_x5", shown);
            if (self) self->NextLevel(shown);
        };
        NoteAdRequested("rewarded", "claim_x5");
        Rewarded::ShowRewarded();
    } else {
        // The level changes whether or not an interstitial was shown; the flag only reaches the
        // record and NextLevel.
        Rewarded::InterstitialShown = [self](bool shown) {
            NoteAdOutcome("interstitial", "next_level", shown);
            if (self) self->NextLevel(shown);
        };
        NoteAdRequested("interstitial", "next_level");
        Rewarded::ShowInterstitial();
    }
}

void GameController::NextLevel(bool shown) {
    // The played level's scene leaves the loaded scenes as soon as the load below starts (its objects
    // live on until the next frame), so its mode is taken first and used for the bonus and the save.
    engine::Ref<BaseGameMode> mode = FindGameMode();
    // Raised before the load and before any save below, so the save already names the new level.
    // From level 4 this loads 5, which the interface shows as 6.
    currentLevel += 1;
    if (levelLoader) StartRoutine(levelLoader->LoadLevel(currentLevel));
    flow_ui::SetLevel(currentLevel + 1);
    flow_ui::HideLevelResultScreen();
    // Adds four more shares of the match's money: with 120 in hand and 20 collected the total
    // becomes 200, so a 20 already contained in the 120 counts five times. Without a shown ad
    // there is no bonus, but the next level still comes.
    if (claimX5_ && shown && mode) SetMoneyWith(money + 4 * mode->CollectedMoney, mode.Get());
    if (mode) mode->OnNextLevel();
    BeforeStartGame();
    // Saves even when no bonus was paid, since the level number has changed.
    SaveGameWith(mode.Get());
    NoteDecided(currentLevel - 1, currentLevel, claimX5_ ? "claim_x5" : "next", money);
}

// Does what SetMoney does, but saves through the given mode, because a fresh search could miss the
// level being left.
void GameController::SetMoneyWith(int value, BaseGameMode* mode) {
    if (value == money) return;
    FlowRecord::NoteIfRecording("money_set").Int("old", money).Int("new", value);
    money = value;
    SaveGameWith(mode);
    UpdateMoneyUI(true);
}

void GameController::OnReviveButton_Clicked(bool revive) {
    NoteButton("failed", revive ? "revive" : "restart");
    Rewarded::Boot();
    engine::Ref<GameController> self(this);
    if (revive) {
        Rewarded::RewardedShown = [self](bool shown) {
            NoteAdOutcome("rewarded", "revive", shown);
            if (self) self->Revive(shown);
        };
        NoteAdRequested("rewarded", "revive");
        Rewarded::ShowRewarded();
    } else {
        Rewarded::InterstitialShown = [self](bool shown) {
            NoteAdOutcome("interstitial", "restart", shown);
            // Restarts whatever the ad's outcome, unlike the revive branch, where Revive checks
            // it.
            if (self) self->RestartLevel();
        };
        NoteAdRequested("interstitial", "restart");
        Rewarded::ShowInterstitial();
    }
}

void GameController::Revive(bool shown) {
    flow_ui::HideLevelResultScreen();
    // No ad shown means no revive: the level starts over as if restart had been chosen.
    if (!shown) {
        RestartLevel();
        return;
    }
    BaseGameMode* mode = FindGameMode();
    if (!mode) return;
    mode->ReviveGame();
    // OnGameOver unsubscribed when the match ended, so without this the end of the revived match
    // would go unnoticed.
    mode->OnGameOver.Subscribe(this, &GameController::OnGameOver);
    SetGameOverFxActive(false);
    SetJoystickEnabled(true);
    FlowRecord::NoteIfRecording("match_revived").Int("level", currentLevel);
    // Read after ReviveGame, so the line gives the position and health the character goes on with.
    if (Player* user = mode->UserPlayer.Get()) {
        const engine::Vec3 at = user->Obj().Position();
        FlowRecord::NoteIfRecording("respawn")
            .Str("player", user->Obj().Name())
            .Bool("user", true)
            .Float("x", at.x)
            .Float("z", at.z)
            .Float("health", user->CurrentHealth);
    }
}

void GameController::RestartLevel() {
    flow_ui::HideLevelResultScreen();
    // The mode is told before the loader restarts the level, while it can still be found.
    if (BaseGameMode* mode = FindGameMode()) mode->OnRestartLevel();
    if (levelLoader) levelLoader->Restart();
    BeforeStartGame();
    // Both numbers are the same level, which marks a replay in the record.
    NoteDecided(currentLevel, currentLevel, "restart", money);
}

void GameController::Debug_ShowRewarded() {
    // This setting is shared with the real ad flow and is not put back afterwards.
    Rewarded::InterstitialPeriodSec = 1;
    Rewarded::Boot();
    Rewarded::RewardedShown = [](bool) { engine::Log::Debug("Done"); };
    Rewarded::ShowRewarded();
}

void GameController::Debug_ShowInterstitial() {
    Rewarded::InterstitialPeriodSec = 1;
    Rewarded::Boot();
    Rewarded::InterstitialShown = [](bool) { engine::Log::Debug("Done"); };
    Rewarded::ShowInterstitial();
}

void GameController::OnFocusChanged(bool focused) {
    // Saves when focus is lost, not when it returns, so progress is stored should the application
    // be closed from the background.
    if (!focused) SaveGame();
}

void GameController::OnQuit() {
    SaveGame();
}
