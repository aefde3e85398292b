#pragma once
// The hub of the running game, in the boot scene: owns the progress alive while the application runs
// (level number, money, unlocked gun and skin ids), loads it from and writes it to the save record, asks
// the level loader for levels, puts up the start screen, begins the match on the user's request, follows
// the end of the match and turns the result screens' choices (next level, five-fold claim, revive,
// restart) into ad requests and level changes. It also carries the tuning factors the combat code reads.
//
// It reaches the level's rules only through the one BaseGameMode of the loaded scenes, looked up anew
// each time.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/reflect/asset.hpp"
#include "util/singleton.hpp"

class BaseGameMode;
class GunShop;
class LevelLoader;
class Player;
class PlayerGunDefinition;
namespace Skins {
class PlayerSkinDefinition;
}
namespace engine {
class Joystick;
}

class GameController : public Singleton<GameController> {
    ARENA_BEHAVIOUR(GameController, engine::Behaviour)
public:
    static void Reflect(engine::TypeBuilder<GameController>& t);

    // --- tuning factors read by the combat code ---
    float UserPlayerBulletSpeedMul = 1.4f;
    float UserPlayerSpeedMul = 1.2f;
    float EnemyPlayerSpeedMul = 0.7f;
    float FireRateMul = 1.0f;
    float BulletDamageMul = 1.0f;

    // Count as unlocked from the first start.
    std::vector<engine::AssetRef<PlayerGunDefinition>> DefaultUnlockedGuns;
    std::vector<engine::AssetRef<Skins::PlayerSkinDefinition>> DefaultUnlockedSkins;
    // Active only after a game over.
    engine::Ref<engine::SceneObject> GameOverFx;
    // Found when created; enabled only while the user plays.
    engine::Ref<engine::Joystick> Joystick;

    int Money() const { return money; }
    // 0-based; the interface shows it + 1.
    int CurrentLevel() const { return currentLevel; }
    bool PendingGameStart() const { return pendingGameStart; }

    void SetMoney(int value);
    void UpdateMoneyUI(bool bump);
    // The start screen's control.
    void BeginGame();
    // Subscribed to the game mode's OnGameOver while a match runs.
    void OnGameOver(Player* winner, bool win);
    // The gun shop's buy button: false, and nothing changes, when the money is below the price.
    bool PurchaseGun(const std::shared_ptr<PlayerGunDefinition>& gun);
    // The completed screen's buttons: plain next level (after an interstitial when due) or five-fold claim
    // (through a rewarded ad).
    void OnNextLevelButton_Clicked(bool claimX5);
    // The failed screen's buttons: revive (through a rewarded ad) or restart.
    void OnReviveButton_Clicked(bool revive);
    void Debug_ShowRewarded();
    void Debug_ShowInterstitial();

    void OnCreate() override;
    void OnFirstFrame() override;
    void OnFocusChanged(bool focused) override;
    void OnQuit() override;

private:
    void SaveGame();
    // SaveGame with a mode already found (the played level's, while its scene is being unloaded).
    void SaveGameWith(BaseGameMode* mode);
    void SetMoneyWith(int value, BaseGameMode* mode);
    void LoadGame();
    void BeforeStartGame();
    void OnSelectGun(std::shared_ptr<PlayerGunDefinition> gun);
    void NextLevel(bool shown);
    void Revive(bool shown);
    void RestartLevel();
    void SetJoystickEnabled(bool enabled);
    void SetGameOverFxActive(bool active);
    static BaseGameMode* FindGameMode();

    // The save record's own lists (the same objects, not copies).
    std::vector<std::string>* unlockedGunsIDs = nullptr;
    std::vector<std::string>* unlockedSkinsIDs = nullptr;
    std::int32_t money = 0;
    std::int32_t currentLevel = 0;
    engine::Ref<GunShop> gunShop;
    bool pendingGameStart = false;
    engine::Ref<LevelLoader> levelLoader;
    bool claimX5_ = false;
};
