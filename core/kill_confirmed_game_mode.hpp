#pragma once
// The timed token hunt: every death drops money and one token where the combatant fell and costs it a
// token (never below none); whoever walks over a token takes it. Combatants are ranked by tokens, the
// dead come back after 3 s at a random point, and a countdown of GameDurationSeconds runs in the HUD
// timer from the begin. When it reaches zero the match is decided: the user wins when no one holds
// more tokens.
#include <cstdint>
#include <string_view>
#include <vector>

#include "core/ranked_game_mode.hpp"
#include "platform/reflect/asset.hpp"
#include "platform/scene/object_template.hpp"

class KillConfirmedGameMode : public RankedGameMode {
    ARENA_BEHAVIOUR(KillConfirmedGameMode, RankedGameMode)
public:
    static void Reflect(engine::TypeBuilder<KillConfirmedGameMode>& t);

    static constexpr float kRespawnDelaySeconds = 3.0f;

    // Placement and respawn points.
    std::vector<engine::Ref<engine::SceneObject>> Spawns;
    // Handed out in rotation from a random start, the user's character included.
    std::vector<engine::AssetRef<PlayerGunDefinition>> EnemyGuns;
    std::int32_t EnemiesNumber = 0;
    std::int32_t MoneyPacksPerKill = 0;
    std::int32_t GameDurationSeconds = 90;
    // The bot rig; its Player may sit anywhere inside the copy.
    engine::AssetRef<engine::ObjectTemplate> EnemyPrefab;
    // The user's character rig; its Player may sit anywhere inside the copy.
    engine::AssetRef<engine::ObjectTemplate> UserPlayerPrefab;
    engine::TemplateRef<Collectible> MoneyPrefab;
    engine::TemplateRef<Collectible> TokenPrefab;

    float GameTimeLeft = 0.0f;

    bool CountdownRunning() const { return gameInProcess; }
    const std::vector<engine::Ref<Player>>& Ranking() const { return sortedPlayers; }
    // Game seconds until the user is brought back; 0 while the user stands or once the match is decided.
    float UserRespawnSecondsLeft() const;

    void OnFrame() override;
    void OnTokensAmountChanged(Player* player) override;
    void OnPlayerDead(Player* player) override;

protected:
    void SetUp() override;
    void OnMatchBegun() override;
    int ScoreOf(const Player& player) const override;
    std::string_view RecordName() const override { return "tokens"; }

private:
    engine::FrameRoutine RespawnPlayer(engine::Ref<Player> player);
    void TimeUp();
    void ShowTime(int seconds);

    bool gameInProcess = false;
    // The whole seconds the timer shows; it is written only when they change.
    int shownSeconds = -1;
    // Game time at which the user's running respawn brings it back.
    float userBackAt = 0.0f;
    std::vector<engine::Ref<Player>> sortedPlayers;
};
