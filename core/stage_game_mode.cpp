/*
 * Sets up and judges a match in which the last one standing wins. OnFirstFrame starts onStart,
 * which waits for the level's objects, then has InitPlayers make, place and arm everyone.
 * OnPlayerMakeKill decides the match from who is still alive, and OnProcessGameOver works out the
 * take and shows the result. The decided flag lets one decision through until BeginGame or
 * ReviveGame clears it, and moneyOnStart is the balance the take is measured from.
 */
#include "core/stage_game_mode.hpp"

#include <algorithm>
#include <string>

#include "combat/guns/gun.hpp"
#include "combat/pickups/collectible.hpp"
#include "combat/player.hpp"
#include "core/camera/player_camera_controller.hpp"
#include "core/flow_record.hpp"
#include "core/flow_ui.hpp"
#include "core/game_controller.hpp"
#include "platform/core/log.hpp"
#include "platform/core/random.hpp"
#include "platform/scene/engine.hpp"
#include "progress/items/player_gun_definition.hpp"
#include "progress/save/save_data.hpp"
#include "progress/save/save_manager.hpp"
#include "util/list_ex.hpp"
#include "world/spawn.hpp"

namespace {

constexpr float kResultScreenDelaySeconds = 2.0f;

std::vector<Spawn*> ShuffledSpawns() {
    std::vector<Spawn*> all = engine::FindAll<Spawn>();
    // One uniform random key per spawn point, then ordered by key.
    std::vector<std::pair<float, Spawn*>> keyed;
    keyed.reserve(all.size());
    for (Spawn* s : all) keyed.emplace_back(engine::Random::Value(), s);
    std::stable_sort(keyed.begin(), keyed.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    // The keyed list holds its own copies of the pointers, so the original vector can be
    // overwritten in place.
    for (size_t i = 0; i < keyed.size(); ++i) all[i] = keyed[i].second;
    return all;
}

// An authored level missing a piece still plays (with fewer combatants); the log says what is missing.
void ReportSetupError(const engine::SceneObject& mode, std::string_view what) {
    engine::Log::Error("StageGameMode on '" + mode.Name() + "': " + std::string(what));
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

void StageGameMode::OnFirstFrame() {
    BaseGameMode::OnFirstFrame();
    StartRoutine(onStart());
}

engine::FrameRoutine StageGameMode::onStart() {
    // Two ends of frame: every object of the level (and whatever their first frames made) exists.
    co_await engine::WaitFrameEnd{};
    co_await engine::WaitFrameEnd{};
    InitPlayers();
    IsGameBegin = true;
    moneyOnStart = GameController::Instance().Money();
    FlowRecord::NoteIfRecording("level_ready")
        .Int("level", GameController::Instance().CurrentLevel())
        .Int("players", static_cast<std::int64_t>(players.size()));
}

// Makes the bots, then the user, then places and arms them all. Ten enemies on eight spawn points
// become seven bots; a single point gives none, and with no points the count is -1 and the loop
// does not run. The size is cast to int before the subtraction, because an unsigned 0 minus 1
// would wrap to a huge number.
void StageGameMode::InitPlayers() {
    // This has to come before the first draw, since both the spawn shuffle and the choice of guns
    // use the random stream. A negative Seed leaves the stream as it is.
    if (Seed >= 0) engine::Random::Seed(static_cast<uint64_t>(Seed));

    // One spawn point is left for the user.
    const int bots = std::min<int>(EnemiesNumber, static_cast<int>(spawns.size()) - 1);
    if (bots > 0 && !EnemyPrefab) ReportSetupError(Obj(), "EnemyPrefab is not set; no bots are made");
    for (int i = 0; i < bots && EnemyPrefab; ++i) {
        Player* bot = engine::MakeCopy(EnemyPrefab);
        if (!bot) ReportSetupError(Obj(), "the EnemyPrefab copy has no Player on its root");
        RegisterPlayer(bot, true);
    }

    if (!UserPlayerPrefab) {
        ReportSetupError(Obj(), "UserPlayerPrefab is not set; the level has no user character");
    } else {
        engine::SceneObject* rig = engine::MakeCopy(*UserPlayerPrefab.Get());
        Player* user = rig->FindBelow<Player>();
        if (!user) ReportSetupError(Obj(), "the UserPlayerPrefab copy holds no active Player");
        RegisterPlayer(user, false);
    }

    std::vector<Spawn*> points = ShuffledSpawns();
    // Each index pairs one player with one shuffled point, so two players never start on the same
    // Spawn. Players beyond the last point are not moved.
    for (size_t k = 0; k < players.size() && k < points.size(); ++k)
        if (players[k]) players[k]->RespawnAt(points[k]->Obj().Position());

    // Copied once everyone is registered. OnPlayerMakeKill counts the living over this copy, so a
    // player added to the match later would not be counted.
    sortedPlayers = players;

    std::shared_ptr<PlayerGunDefinition> equipped;
    if (SaveData* record = SaveManager::Instance().Get<SaveData>()) equipped = record->GetEquippedGun();
    if (!enemies.empty() && Guns.empty())
        ReportSetupError(Obj(), "Guns is empty; the bots keep the gun their template gives them");
    for (const auto& player : players) {
        if (!player) continue;
        if (player == UserPlayer) {
            // A saved id that names no gun leaves the character with the gun it already holds.
            if (equipped) player->PickupGun(equipped.get());
        } else if (!Guns.empty()) {
            if (const PlayerGunDefinition* gun = ListEx::RandomElement(Guns).Get())
                player->PickupGun(gun);
            else
                ReportSetupError(Obj(), "Guns holds an empty entry; a bot keeps its template's gun");
        }
    }
}

void StageGameMode::BeginGame() {
    decided = false;
    // Read again because the balance may have changed since onStart. If it was 200 and a gun cost
    // 50, a user ending with 180 has a take of 30, not -20.
    moneyOnStart = GameController::Instance().Money();
    BaseGameMode::BeginGame();
    for (const auto& player : players)
        if (player) player->Activate();
}

void StageGameMode::ReviveGame() {
    // Lets the next kill decide the match again. The balance in moneyOnStart is left alone, so the
    // take still covers the time before the revive.
    decided = false;
    BaseGameMode::ReviveGame();
    for (const auto& player : players)
        if (player) player->OnReviveGame();
    // The bots stay where and as they are; only the user comes back, at any spawn point.
    std::vector<Spawn*> points = engine::FindAll<Spawn>();
    if (UserPlayer && !points.empty()) UserPlayer->Respawn(ListEx::RandomElement(points)->Obj().Position());
}

void StageGameMode::OnMoneyAmountChanged(Player* player, int amount) {
    // The bots' money is theirs alone.
    if (player && UserPlayer == player) BaseGameMode::OnMoneyAmountChanged(player, amount);
}

// Drops money for any player's death, the user's included. It does not look at decided, so a late
// kill still leaves its money behind.
void StageGameMode::OnPlayerDead(Player* player) {
    if (!player) return;
    SpawnCollectibles(MoneyPrefab, player->Obj().Position() + engine::Vec3{0.0f, 1.0f, 0.0f},
                      MoneyPacksPerKill);
}

void StageGameMode::OnPlayerMakeKill(Player*, Gun*, Player* victim) {
    // Bullets still in flight when the match is decided may kill afterwards; such a kill must not decide
    // the match a second time (a failed screen over the completed one).
    if (decided) return;
    if (victim && UserPlayer == victim) {
        decided = true;
        GameOver(false);
    }
    // The count relies on the victim being marked dead before this call. With the user and two
    // bots, the first bot's death leaves two alive and decides nothing; the second leaves only the
    // user, who wins.
    int alive = 0;
    Player* user = nullptr;
    for (const auto& p : sortedPlayers) {
        if (!p) continue;
        if (!p->IsDead) ++alive;
        if (p->UserControlled()) user = p.Get();
    }
    if (alive == 1 && user && !user->IsDead) {
        // The user is made leader before GameOver, so whatever runs from there already finds the
        // winner in LeaderPlayer. The decided flag is set first for the same reason: kills
        // reported from then on are ignored.
        user->OnLeaderPositionChanged(true);
        LeaderPlayer = user;
        decided = true;
        GameOver(true);
    }
}

engine::FrameRoutine StageGameMode::OnProcessGameOver(bool win) {
    // Taken before the wait, so money picked up while the result screen is pending is not part of
    // the take.
    CollectedMoney = UserPlayer ? UserPlayer->Money - moneyOnStart : 0;
    for (const auto& player : players)
        if (player) player->OnGameOver();
    if (win) {
        // The celebration needs a living user. Without one the routine ends here and opens no
        // screen.
        if (!UserPlayer || UserPlayer->IsDead) co_return;
        UserPlayer->Dance();
        if (auto* camera = engine::FindFirst<PlayerCameraController>()) camera->SetCameraWinActive();
        co_await engine::WaitSeconds{kResultScreenDelaySeconds};
        // The screens count levels from 1.
        flow_ui::ShowLevelCompletedScreen(GameController::Instance().CurrentLevel() + 1, CollectedMoney);
    } else {
        co_await engine::WaitSeconds{kResultScreenDelaySeconds};
        flow_ui::ShowLevelFailedScreen(GameController::Instance().CurrentLevel() + 1);
    }
}
