/*
 * Keeps one level number per combatant in playerGunLevelLookup, and takes the held gun, the
 * ranking and the score from it. SetUp has to run first: it registers the combatants, enters them
 * at level 0 and fills sortedPlayers. After that, kills and deaths change levels through
 * ShiftGunLevel, and OnLeaderPositionChanged sorts again and tells the combatants where they
 * stand. Both event handlers and the respawn routine test Decided(), so the ladder stands still
 * once the match is over.
 */
#include "core/gun_game_game_mode.hpp"

#include <algorithm>
#include <string>

#include "combat/guns/gun.hpp"
#include "combat/pickups/collectible.hpp"
#include "combat/player.hpp"
#include "core/flow_ui.hpp"
#include "platform/core/log.hpp"
#include "platform/scene/engine.hpp"
#include "progress/items/player_gun_definition.hpp"
#include "ui/announcer.hpp"

void GunGameGameMode::Reflect(engine::TypeBuilder<GunGameGameMode>& t) {
    t.Field("Spawns", &GunGameGameMode::Spawns)
        .Field("Guns", &GunGameGameMode::Guns)
        .Field("EnemyPrefab", &GunGameGameMode::EnemyPrefab)
        .Field("UserPlayerPrefab", &GunGameGameMode::UserPlayerPrefab)
        .Field("MoneyPrefab", &GunGameGameMode::MoneyPrefab)
        .Field("EnemiesNumber", &GunGameGameMode::EnemiesNumber)
        .Field("MoneyPacksPerKill", &GunGameGameMode::MoneyPacksPerKill);
}

// Uses find rather than operator[], which would enter an unknown player at level 0 and so let it
// climb.
int GunGameGameMode::GunLevelOf(const Player* player) const {
    auto it = playerGunLevelLookup.find(player);
    return it == playerGunLevelLookup.end() ? -1 : it->second;
}

void GunGameGameMode::SetUp() {
    flow_ui::SetTokenHudShown(false);
    if (Spawns.empty()) ReportSetupError("Spawns is empty; combatants stay where their templates put them");
    if (Guns.empty() || std::any_of(Guns.begin(), Guns.end(), [](const auto& g) { return !g; }))
        ReportSetupError("Guns must hold at least one gun and no empty entry");

    // One point is left for the user.
    const int bots = std::min<int>(EnemiesNumber, static_cast<int>(Spawns.size()) - 1);
    // With EnemiesNumber 10 and 6 Spawns, bots is 5. With no Spawns it is -1, so the loop below
    // makes none.
    if (bots > 0 && !EnemyPrefab) ReportSetupError("EnemyPrefab is not set; no bots are made");
    for (int i = 0; i < bots && EnemyPrefab; ++i) RegisterPlayer(engine::MakeCopy(EnemyPrefab), true);
    RegisterUserAndPlaceEveryone(UserPlayerPrefab, Spawns);
    // Copied only after the user is registered, so the ranking covers everyone. Sorting this copy
    // leaves the order of players alone.
    sortedPlayers = players;

    for (const auto& player : players) {
        if (!player) continue;
        if (!Guns.empty() && Guns[0]) player->PickupGun(Guns[0].Get());
        // Set even when the first gun is missing: without an entry GunLevelOf gives -1 and
        // ShiftGunLevel refuses every move.
        playerGunLevelLookup[player.Get()] = 0;
    }
    if (UserPlayer) flow_ui::SetMoney(UserPlayer->Money, false);
}

bool GunGameGameMode::ShiftGunLevel(Player* player, int offset) {
    const int level = GunLevelOf(player);
    engine::Log::Debug("ShuffleGunLevel " + std::to_string(level) + " " + std::to_string(offset));
    const int next = level + offset;
    // Rejects unknown players and steps off either end. With 3 guns, level 2 and +1 gives 3, which
    // is refused; level 0 and -1 gives -1, so a death on the first gun changes nothing.
    if (level < 0 || next < 0 || next >= static_cast<int>(Guns.size())) return false;
    playerGunLevelLookup[player] = next;
    if (const PlayerGunDefinition* gun = Guns[static_cast<size_t>(next)].Get()) player->PickupGun(gun);
    return true;
}

void GunGameGameMode::OnLeaderPositionChanged() {
    if (sortedPlayers.empty()) return;
    // Not stable: among equal ladder levels the order may change from one sort to the next.
    std::sort(sortedPlayers.begin(), sortedPlayers.end(),
              [this](const auto& a, const auto& b) { return GunLevelOf(a.Get()) > GunLevelOf(b.Get()); });
    // Empty entries score -1 and sort behind the known players, so the first entry holds the top
    // level. With levels 2, 2, 1 the first two are both told they lead, while UserPlayerPlace
    // still tells them apart as 0 and 1.
    const int top = GunLevelOf(sortedPlayers[0].Get());
    for (size_t k = 0; k < sortedPlayers.size(); ++k) {
        Player* p = sortedPlayers[k].Get();
        if (!p) continue;
        p->OnLeaderPositionChanged(GunLevelOf(p) == top);
        if (UserPlayer == p) UserPlayerPlace = static_cast<std::int32_t>(k);
    }
    LeaderPlayer = sortedPlayers[0];
}

void GunGameGameMode::OnPlayerDead(Player* player) {
    if (!player || Decided()) return;
    SpawnCollectibles(MoneyPrefab, player->Obj().Position() + engine::Vec3{0.0f, 1.0f, 0.0f},
                      MoneyPacksPerKill);
    // The routine waits before it respawns anyone, so the level drop and the new ranking below are
    // done while the player is still down.
    StartRoutine(RespawnPlayer(player));
    ShiftGunLevel(player, -1);
    OnLeaderPositionChanged();
}

void GunGameGameMode::OnPlayerMakeKill(Player* killer, Gun*, Player*) {
    if (!killer || Decided()) return;
    // Tested before the shift, because ShiftGunLevel would only return false here and the match
    // would go on.
    if (GunLevelOf(killer) == static_cast<int>(Guns.size()) - 1) {
        // A kill with the last gun of the ladder ends the match, whoever made it. A dead user's
        // countdown would promise a return that never comes, and it stood over the result screen.
        if (UserPlayer && UserPlayer->IsDead) Announcer::Instance().HideMessage();
        EndMatch();
        return;
    }
    if (ShiftGunLevel(killer, +1)) {
        killer->Promote();
        OnLeaderPositionChanged();
    }
}

engine::FrameRoutine GunGameGameMode::RespawnPlayer(engine::Ref<Player> player) {
    if (player && player == UserPlayer) {
        // Shows 3, 2, 1 for one second each, which adds up to kRespawnDelaySeconds; change both
        // together to keep user and bots on the same delay.
        for (int i = 0; i < 3 && !Decided(); ++i) {
            Announcer::Instance().ShowMessage("Respawn in: " + std::to_string(3 - i));
            co_await engine::WaitSeconds{1.0f};
        }
        // After a decision the announcer is left alone, so a message shown since then is not
        // wiped.
        if (!Decided()) Announcer::Instance().HideMessage();
    } else {
        co_await engine::WaitSeconds{kRespawnDelaySeconds};
    }
    // A match decided meanwhile brings no one back.
    if (player && !Decided()) player->Respawn(RandomSpawnPosition(Spawns));
}
