#pragma once
// The match rules every level scene holds exactly one of (through a derived mode). It keeps the
// combatants taking part, follows their events through virtual hooks the derived modes override,
// announces the begin, end and revival of the match, drops money pickups around a point and runs the
// post-game sequence. GameController drives it through the public virtual operations and finds it anew
// (the one BaseGameMode in the loaded scenes) each time it needs it.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/event.hpp"
#include "platform/math/vec3.hpp"
#include "platform/reflect/field_type.hpp"
#include "platform/reflect/layer_mask.hpp"
#include "platform/scene/behaviour.hpp"

class Player;
class Gun;
class Collectible;
class Spawn;
class PlayerGunDefinition;

class BaseGameMode : public engine::Behaviour {
    ARENA_BEHAVIOUR(BaseGameMode, engine::Behaviour)
public:
    static void Reflect(engine::TypeBuilder<BaseGameMode>& t);

    // Raised when the match ends: the leader (may be none) and whether the user won.
    engine::Event<Player*, bool> OnGameOver;
    engine::Event<> OnGameRevive;
    engine::Event<> OnGameBegin;

    // The level has set up its combatants and may be begun; derived modes set it.
    bool IsGameBegin = false;
    // Walls and obstacles that dropped pickups must not pass or overlap.
    engine::LayerMask WallMask;
    // Passed as the first argument of OnGameOver; derived modes set it.
    engine::Ref<Player> LeaderPlayer;
    engine::Ref<Player> UserPlayer;
    // Money the user gained in this level; set by the derived mode's post-game routine.
    std::int32_t CollectedMoney = 0;

    // Clears the statics; a static start-up hook, run once before the first scene.
    static void Init();
    static bool TutorialShown() { return tutorialShown; }

    // --- virtual operations, in the order of their slots ---
    virtual void OnUIGunSelected(std::shared_ptr<PlayerGunDefinition> gun);
    void OnCreate() override;      // creation step
    void OnFirstFrame() override;  // first-frame step: gathers the spawn points
    // The swerve tutorial until the first touch, once per application run.
    virtual engine::FrameRoutine FirstTouch();
    virtual void BeginGame();
    virtual void GameOver(bool win);
    virtual void ReviveGame();
    virtual void OnMoneyAmountChanged(Player* player, int amount);
    virtual void OnTokensAmountChanged(Player* player);
    virtual void OnPlayerDead(Player* player);
    virtual void OnPlayerMakeKill(Player* killer, Gun* gun, Player* victim);
    virtual void OnPlayerShoot(Player* shooter, Gun* gun, Player* target);
    virtual engine::FrameRoutine OnProcessGameOver(bool win);
    virtual void OnNextLevel();
    virtual void OnRestartLevel();
    // The gun the save keeps as equipped: by default the one the user's character holds.
    virtual std::string GunToSave() const;

    // Read-only views for the flow and its tests.
    const std::vector<engine::Ref<Player>>& Players() const { return players; }
    const std::vector<engine::Ref<Player>>& Enemies() const { return enemies; }
    const std::vector<engine::Ref<Spawn>>& Spawns() const { return spawns; }

protected:
    // Subscribes the hooks to the player's events (never removed: they end with the level) and adds it to
    // the combatants; the user's character takes up the gun last chosen in the shop.
    void RegisterPlayer(Player* player, bool isEnemy);
    // Drops up to `count` copies of `collectible` around `initialPosition`, never inside or past a wall.
    void SpawnCollectibles(const engine::TemplateRef<Collectible>& collectible, engine::Vec3 initialPosition,
                           int count);

    std::vector<engine::Ref<Player>> players;
    std::vector<engine::Ref<Player>> enemies;
    std::vector<engine::Ref<Spawn>> spawns;
    std::shared_ptr<PlayerGunDefinition> userPlayerGunDefinition;

private:
    engine::FrameRoutine ProcessGameOver(bool win);

    // Once per application run, as the tutorial is; Init (a start-up hook) clears it at every load.
    static inline bool tutorialShown = false;
};
