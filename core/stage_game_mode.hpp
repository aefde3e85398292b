#pragma once
// The last-one-standing rules: on entering the level it makes the bots and the user's character from
// their templates, places them on shuffled spawn points and arms them, then reports itself ready. Every
// death drops money; the user loses when killed and wins when alone; the post-game routine works out the
// level's take and opens the matching result screen after 2 s.
#include <cstdint>
#include <vector>

#include "core/base_game_mode.hpp"
#include "platform/reflect/asset.hpp"
#include "platform/scene/object_template.hpp"

class StageGameMode : public BaseGameMode {
    ARENA_BEHAVIOUR(StageGameMode, BaseGameMode)
public:
    static void Reflect(engine::TypeBuilder<StageGameMode>& t);

    // Handed to the bots at random.
    std::vector<engine::AssetRef<PlayerGunDefinition>> Guns;
    engine::TemplateRef<Player> EnemyPrefab;
    // The user's character rig; its Player may sit anywhere inside the copy.
    engine::AssetRef<engine::ObjectTemplate> UserPlayerPrefab;
    engine::TemplateRef<Collectible> MoneyPrefab;
    std::int32_t EnemiesNumber = 0;
    std::int32_t MoneyPacksPerKill = 0;
    // When >= 0 the random stream is reseeded with it before the set-up, so every start repeats.
    std::int32_t Seed = -1;

    // The balance the level's take is measured from: taken when the level is ready and again when the
    // match begins, so a gun bought on the start screen is not charged against the take.
    int MoneyOnStart() const { return moneyOnStart; }

    void OnFirstFrame() override;
    void BeginGame() override;
    void ReviveGame() override;
    void OnMoneyAmountChanged(Player* player, int amount) override;
    void OnPlayerDead(Player* player) override;
    void OnPlayerMakeKill(Player* killer, Gun* gun, Player* victim) override;
    engine::FrameRoutine OnProcessGameOver(bool win) override;

private:
    engine::FrameRoutine onStart();
    void InitPlayers();

    std::vector<engine::Ref<Player>> sortedPlayers;
    std::int32_t moneyOnStart = 0;
    // The match has been won or lost; cleared when it begins or is revived.
    bool decided = false;
};
