#pragma once
// The gun ladder: every combatant starts with the ladder's first gun; a kill moves the killer one gun up
// (with the promotion effect), a death moves the victim one gun down (never below the first), and the
// dead come back after 3 s at a random point, the user after a 3-2-1 countdown on the announcer. Whoever
// holds the highest gun wears the crown. A kill made with the last gun decides the match: the user wins
// when no one stands higher on the ladder.
#include <cstdint>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/ranked_game_mode.hpp"
#include "platform/reflect/asset.hpp"
#include "platform/scene/object_template.hpp"

class GunGameGameMode : public RankedGameMode {
    ARENA_BEHAVIOUR(GunGameGameMode, RankedGameMode)
public:
    static void Reflect(engine::TypeBuilder<GunGameGameMode>& t);

    static constexpr float kRespawnDelaySeconds = 3.0f;

    // The user's 0-based place in the ranking as last sorted (0 = first).
    std::int32_t UserPlayerPlace = 0;
    // Placement and respawn points.
    std::vector<engine::Ref<engine::SceneObject>> Spawns;
    // The ladder: ladder level k holds Guns[k].
    std::vector<engine::AssetRef<PlayerGunDefinition>> Guns;
    engine::TemplateRef<Player> EnemyPrefab;
    // The user's character rig; its Player may sit anywhere inside the copy.
    engine::AssetRef<engine::ObjectTemplate> UserPlayerPrefab;
    engine::TemplateRef<Collectible> MoneyPrefab;
    std::int32_t EnemiesNumber = 0;
    std::int32_t MoneyPacksPerKill = 0;

    // A combatant's ladder level, or -1 for one the mode does not know.
    int GunLevelOf(const Player* player) const;
    const std::vector<engine::Ref<Player>>& Ranking() const { return sortedPlayers; }

    void OnPlayerDead(Player* player) override;
    void OnPlayerMakeKill(Player* killer, Gun* gun, Player* victim) override;

protected:
    void SetUp() override;
    int ScoreOf(const Player& player) const override { return GunLevelOf(&player); }
    std::string_view RecordName() const override { return "ladder"; }

private:
    engine::FrameRoutine RespawnPlayer(engine::Ref<Player> player);
    bool ShiftGunLevel(Player* player, int offset);
    void OnLeaderPositionChanged();

    std::vector<engine::Ref<Player>> sortedPlayers;
    std::unordered_map<const Player*, int> playerGunLevelLookup;
};
