#include "core/stage_game_mode.hpp"

#include <algorithm>

#include "combat/guns/gun.hpp"
#include "core/camera/player_camera_controller.hpp"
#include "combat/pickups/collectible.hpp"
#include "combat/player.hpp"
#include "core/flow_record.hpp"
#include "core/flow_ui.hpp"
#include "core/game_controller.hpp"
#include "platform/core/random.hpp"
#include "platform/scene/engine.hpp"
#include "progress/items/player_gun_definition.hpp"
#include "progress/save/save_data.hpp"
#include "progress/save/save_manager.hpp"
#include "world/spawn.hpp"

namespace {

constexpr float kResultScreenDelaySeconds = 2.0f;

std::vector<Spawn*> ShuffledSpawns() {
    std::vector<Spawn*> all = engine::FindObjectsOfType<Spawn>();
    // One uniform random key per spawn point, then ordered by key.
    std::vector<std::pair<float, Spawn*>> keyed;
    keyed.reserve(all.size());
    for (Spawn* s : all) keyed.emplace_back(engine::Random::Value(), s);
    std::stable_sort(keyed.begin(), keyed.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (size_t i = 0; i < keyed.size(); ++i) all[i] = keyed[i].second;
    return all;
}

}  // namespace

void StageGameMode::Reflect(engine::TypeBuilder<StageGameMode>& t) {
    t.Field("Guns", &StageGameMode::Guns)
        .Field("EnemyPrefab", &StageGameMode::EnemyPrefab)
        .Field("UserPlayerPrefab", &StageGameMode::UserPlayerPrefab)
        .Field("MoneyPrefab", &StageGameMode::MoneyPrefab)
        .Field("EnemiesNumber", &StageGameMode::EnemiesNumber)
        .Field("MoneyPacksPerKill", &StageGameMode::MoneyPacksPerKill)
        .Field("Seed", &StageGameMode::Seed);
}

void StageGameMode::Start() {
    BaseGameMode::Start();
    StartRoutine(onStart());
}

engine::FrameRoutine StageGameMode::onStart() {
    // Two ends of frame: every object of the level (and whatever their first frames made) exists.
    co_await engine::WaitForEndOfFrame{};
    co_await engine::WaitForEndOfFrame{};
    InitPlayers();
    IsGameBegin = true;
    moneyOnStart = GameController::Instance().Money();
    FlowRecord::NoteIfRecording("level_ready")
        .Int("level", GameController::Instance().CurrentLevel())
        .Int("players", static_cast<std::int64_t>(players.size()));
}

void StageGameMode::InitPlayers() {
    if (Seed >= 0) engine::Random::Seed(static_cast<uint64_t>(Seed));

    const int bots = std::min<int>(EnemiesNumber, static_cast<int>(spawns.size()) - 1);
    for (int i = 0; i < bots; ++i) RegisterPlayer(engine::Instantiate(EnemyPrefab), true);

    if (UserPlayerPrefab) {
        engine::SceneObject* rig = engine::Instantiate(*UserPlayerPrefab.Get());
        RegisterPlayer(rig->GetComponentInChildren<Player>(), false);
    }

    std::vector<Spawn*> points = ShuffledSpawns();
    for (size_t k = 0; k < players.size() && k < points.size(); ++k)
        if (players[k]) players[k]->RespawnAt(points[k]->Obj().Position());

    sortedPlayers = players;

    std::shared_ptr<PlayerGunDefinition> equipped;
    if (SaveData* record = SaveManager::Instance().Get<SaveData>()) equipped = record->GetEquippedGun();
    for (const auto& player : players) {
        if (!player) continue;
        if (player == UserPlayer) {
            if (equipped) player->PickupGun(equipped.get());
        } else if (!Guns.empty()) {
            player->PickupGun(
                Guns[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(Guns.size())))].Get());
        }
    }
}

void StageGameMode::BeginGame() {
    moneyOnStart = GameController::Instance().Money();
    BaseGameMode::BeginGame();
    for (const auto& player : players)
        if (player) player->Activate();
}

void StageGameMode::ReviveGame() {
    BaseGameMode::ReviveGame();
    for (const auto& player : players)
        if (player) player->OnReviveGame();
    std::vector<Spawn*> points = engine::FindObjectsOfType<Spawn>();
    if (UserPlayer && !points.empty())
        UserPlayer->Respawn(
            points[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(points.size())))]
                ->Obj()
                .Position());
}

void StageGameMode::OnMoneyAmountChanged(Player* player, int amount) {
    // The bots' money is theirs alone.
    if (player && UserPlayer == player) BaseGameMode::OnMoneyAmountChanged(player, amount);
}

void StageGameMode::OnPlayerDead(Player* player) {
    if (!player) return;
    SpawnCollectibles(MoneyPrefab, player->Obj().Position() + engine::Vec3{0.0f, 1.0f, 0.0f},
                      MoneyPacksPerKill);
}

void StageGameMode::OnPlayerMakeKill(Player*, Gun*, Player* victim) {
    if (victim && UserPlayer == victim) GameOver(false);
    int alive = 0;
    Player* user = nullptr;
    for (const auto& p : sortedPlayers) {
        if (!p) continue;
        if (!p->IsDead) ++alive;
        if (p->UserControlled()) user = p.Get();
    }
    if (alive == 1 && user && !user->IsDead) {
        user->OnLeaderPositionChanged(true);
        LeaderPlayer = user;
        GameOver(true);
    }
}

engine::FrameRoutine StageGameMode::OnProcessGameOver(bool win) {
    CollectedMoney = UserPlayer ? UserPlayer->Money - moneyOnStart : 0;
    for (const auto& player : players)
        if (player) player->OnGameOver();
    const int shownLevel = GameController::Instance().CurrentLevel() + 1;
    if (win) {
        if (!UserPlayer || UserPlayer->IsDead) co_return;
        UserPlayer->Dance();
        if (auto* camera = engine::FindObjectOfType<PlayerCameraController>()) camera->SetCameraWinActive();
        co_await engine::WaitForSeconds{kResultScreenDelaySeconds};
        flow_ui::ShowLevelCompletedScreen(shownLevel, CollectedMoney);
    } else {
        co_await engine::WaitForSeconds{kResultScreenDelaySeconds};
        flow_ui::ShowLevelFailedScreen(shownLevel);
    }
}
