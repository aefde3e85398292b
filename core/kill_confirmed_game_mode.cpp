/*
 * Runs a match on two things: a countdown driven by OnFrame and the token counts held by the
 * players. SetUp builds the combatants, arms them and shows the full time, but the clock stands
 * until OnMatchBegun sets gameInProcess. Deaths drop collectibles and start a respawn routine,
 * while OnTokensAmountChanged keeps sortedPlayers in order and passes out the places. TimeUp stops
 * the clock and ends the match, after which deaths and pending respawns have no effect.
 */
#include "core/kill_confirmed_game_mode.hpp"

#include <algorithm>
#include <cmath>

#include "combat/pickups/collectible.hpp"
#include "combat/player.hpp"
#include "core/flow_ui.hpp"
#include "platform/core/random.hpp"
#include "platform/scene/engine.hpp"
#include "platform/scene/time.hpp"
#include "progress/items/player_gun_definition.hpp"

void KillConfirmedGameMode::Reflect(engine::TypeBuilder<KillConfirmedGameMode>& t) {
    t.Field("Spawns", &KillConfirmedGameMode::Spawns)
        .Field("EnemyGuns", &KillConfirmedGameMode::EnemyGuns)
        .Field("EnemiesNumber", &KillConfirmedGameMode::EnemiesNumber)
        .Field("MoneyPacksPerKill", &KillConfirmedGameMode::MoneyPacksPerKill)
        .Field("GameDurationSeconds", &KillConfirmedGameMode::GameDurationSeconds)
        .Field("EnemyPrefab", &KillConfirmedGameMode::EnemyPrefab)
        .Field("UserPlayerPrefab", &KillConfirmedGameMode::UserPlayerPrefab)
        .Field("MoneyPrefab", &KillConfirmedGameMode::MoneyPrefab)
        .Field("TokenPrefab", &KillConfirmedGameMode::TokenPrefab);
}

int KillConfirmedGameMode::ScoreOf(const Player& player) const {
    // Read straight from the player, so the score does not depend on when sortedPlayers was last
    // sorted.
    return player.Tokens;
}

void KillConfirmedGameMode::SetUp() {
    flow_ui::SetTokenHudShown(true);
    GameTimeLeft = static_cast<float>(GameDurationSeconds);
    if (Spawns.empty()) ReportSetupError("Spawns is empty; combatants stay where their templates put them");

    // One point is left for the user.
    const int bots = std::min<int>(EnemiesNumber, static_cast<int>(Spawns.size()) - 1);
    // EnemiesNumber 8 with 5 Spawns gives 4 bots; no Spawns gives -1, and the loop does not run.
    if (bots > 0 && !EnemyPrefab) ReportSetupError("EnemyPrefab is not set; no bots are made");
    for (int i = 0; i < bots && EnemyPrefab; ++i) {
        engine::SceneObject* rig = engine::MakeCopy(*EnemyPrefab.Get());
        // The Player may sit on a child of the rig, so the copy is searched instead of being taken
        // as a Player itself.
        Player* bot = rig->FindBelow<Player>();
        if (!bot) ReportSetupError("the EnemyPrefab copy holds no active Player");
        RegisterPlayer(bot, true);
    }
    RegisterUserAndPlaceEveryone(UserPlayerPrefab, Spawns);
    sortedPlayers = players;

    // Guns in rotation from a random start, the user's character armed like the bots.
    if (EnemyGuns.empty()) {
        ReportSetupError("EnemyGuns is empty; everyone keeps the gun its template gives it");
    } else {
        const int start = static_cast<int>(engine::Random::Value() * static_cast<float>(players.size()));
        for (size_t j = 0; j < players.size(); ++j) {
            // The modulo wraps the rotation, so fewer guns than players is fine. With 3 guns and
            // start 4, the first player gets gun 1, the next gun 2, then gun 0. A player who meets
            // an empty entry keeps the gun it has.
            const auto& gun = EnemyGuns[(static_cast<size_t>(start) + j) % EnemyGuns.size()];
            if (players[j] && gun) players[j]->PickupGun(gun.Get());
        }
    }

    if (UserPlayer) {
        flow_ui::SetMoney(UserPlayer->Money, false);
        flow_ui::SetTokens(UserPlayer->Tokens, false);
    }
    ShowTime(GameDurationSeconds);
}

void KillConfirmedGameMode::ShowTime(int seconds) {
    // OnFrame calls this every frame of the countdown, but the HUD is written only about once a
    // second. The initial -1 lets the first call from SetUp through.
    if (seconds == shownSeconds) return;
    shownSeconds = seconds;
    flow_ui::SetTimer(seconds);
}

void KillConfirmedGameMode::OnMatchBegun() {
    // The countdown runs from the begin, not from the set-up: the start screen takes no time off.
    GameTimeLeft = static_cast<float>(GameDurationSeconds);
    gameInProcess = true;
}

void KillConfirmedGameMode::OnFrame() {
    if (!gameInProcess) return;
    // The fraction is cut off for display: a 90 s match shows 90 until it begins, then 89 from the
    // first frame that takes time off, and 0 during the last second.
    GameTimeLeft -= engine::Time::FrameStep();
    if (GameTimeLeft <= 0.0f) {
        GameTimeLeft = 0.0f;
        TimeUp();
    }
    ShowTime(static_cast<int>(std::trunc(GameTimeLeft)));
}

void KillConfirmedGameMode::TimeUp() {
    // Cleared so that OnFrame returns early from the next frame on and EndMatch is not called
    // again from here.
    gameInProcess = false;
    EndMatch();
}

void KillConfirmedGameMode::OnPlayerDead(Player* player) {
    if (!player || Decided()) return;
    const engine::Vec3 at = player->Obj().Position() + engine::Vec3{0.0f, 1.0f, 0.0f};
    SpawnCollectibles(MoneyPrefab, at, MoneyPacksPerKill);
    SpawnCollectibles(TokenPrefab, at, 1);
    // The dropped token does not depend on the victim's count. A victim with 3 goes to 2 and the
    // total is kept once the token is picked up; a victim with 0 stays at 0, so its death adds a
    // token to the match.
    player->SetTokensAmount(std::max(0, player->Tokens - 1));
    // Uses the same delay that RespawnPlayer waits, so UserRespawnSecondsLeft runs out when the
    // user returns. A new delay must go into both.
    if (player == UserPlayer) userBackAt = engine::Time::GameTime() + kRespawnDelaySeconds;
    StartRoutine(RespawnPlayer(player));
}

float KillConfirmedGameMode::UserRespawnSecondsLeft() const {
    if (!UserPlayer || !UserPlayer->IsDead || Decided()) return 0.0f;
    // If the user dies at game time 40, userBackAt is 43 and this gives 1.5 at 41.5. The lower
    // bound covers the moment when the time has passed but IsDead is still set.
    return std::max(0.0f, userBackAt - engine::Time::GameTime());
}

void KillConfirmedGameMode::OnTokensAmountChanged(Player* player) {
    if (player && UserPlayer == player) flow_ui::SetTokens(player->Tokens, true);
    // Not stable: equal counts may come in any order from one refresh to the next.
    std::sort(sortedPlayers.begin(), sortedPlayers.end(),
              [](const auto& a, const auto& b) { return (a ? a->Tokens : 0) > (b ? b->Tokens : 0); });
    // Places are 0-based and differ even on a tie: counts of 4, 4, 1 give 0, 1, 2.
    for (size_t k = 0; k < sortedPlayers.size(); ++k)
        if (sortedPlayers[k]) sortedPlayers[k]->OnLeaderPositionChanged(static_cast<std::int32_t>(k));
}

engine::FrameRoutine KillConfirmedGameMode::RespawnPlayer(engine::Ref<Player> player) {
    co_await engine::WaitSeconds{kRespawnDelaySeconds};
    // A match decided meanwhile brings no one back.
    if (player && !Decided()) player->Respawn(RandomSpawnPosition(Spawns));
}
