/*
 * Runs the shared part of a match: registration wires each combatant's events to virtual hooks,
 * and game over hands the ending to a routine that derived modes can override. OnCreate empties
 * the combatant lists and OnFirstFrame gathers the spawn points, so RegisterPlayer has to come
 * after OnCreate. Kills also go to the flow record, and changes in the user's money go to
 * GameController.
 */
#include "core/base_game_mode.hpp"

#include "combat/guns/gun.hpp"
#include "combat/pickups/collectible.hpp"
#include "combat/pickups/collector.hpp"
#include "combat/pickups/money_collectible.hpp"
#include "combat/player.hpp"
#include "core/flow_record.hpp"
#include "core/flow_ui.hpp"
#include "core/game_controller.hpp"
#include "platform/core/random.hpp"
#include "platform/input/input_module.hpp"
#include "platform/physics/physics.hpp"
#include "platform/scene/engine.hpp"
#include "platform/tween/tween_manager.hpp"
#include "progress/items/player_gun_definition.hpp"
#include "world/spawn.hpp"

namespace {

// Pickups land at this world height, whatever the height they were dropped from.
constexpr float kLandingHeight = 0.2f;
constexpr float kDropRadius = 3.0f;
constexpr float kLandingClearance = 0.5f;
constexpr float kDropFlightSeconds = 0.6f;

// Where a combatant stands in the registration order: bots share one name, so the record tells them
// apart by this.
std::int64_t IndexOf(const std::vector<engine::Ref<Player>>& players, const Player* p) {
    for (size_t i = 0; i < players.size(); ++i)
        if (players[i].Get() == p) return static_cast<std::int64_t>(i);
    // -1 goes into the record for a combatant that was never registered.
    return -1;
}

void NoteKill(const std::vector<engine::Ref<Player>>& players, Player* killer, Gun* gun, Player* victim) {
    auto line = FlowRecord::NoteIfRecording("kill");
    if (killer) {
        line.Str("killer", killer->Obj().Name())
            .Int("killer_index", IndexOf(players, killer))
            .Bool("killer_user", killer->UserControlled());
    } else {
        // The key stays, with null, when nobody gets the credit; a missing victim leaves out all
        // three victim keys.
        line.Null("killer");
    }
    if (victim)
        line.Str("victim", victim->Obj().Name())
            .Int("victim_index", IndexOf(players, victim))
            .Bool("victim_user", victim->UserControlled());
    if (gun)
        line.Str("gun", gun->FriendlyName);
    else
        line.Null("gun");
}

}  // namespace

void BaseGameMode::Reflect(engine::TypeBuilder<BaseGameMode>& t) {
    t.Field("WallMask", &BaseGameMode::WallMask);
}

void BaseGameMode::Init() {
    tutorialShown = false;
}

void BaseGameMode::OnUIGunSelected(std::shared_ptr<PlayerGunDefinition> gun) {
    userPlayerGunDefinition = std::move(gun);
    // A choice made before the user's character exists is only stored; RegisterPlayer hands it
    // over later.
    if (UserPlayer && userPlayerGunDefinition) UserPlayer->PickupGun(userPlayerGunDefinition.get());
}

void BaseGameMode::OnCreate() {
    players.clear();
    enemies.clear();
}

void BaseGameMode::OnFirstFrame() {
    spawns.clear();
    for (Spawn* spawn : engine::FindAll<Spawn>()) spawns.emplace_back(spawn);
}

engine::FrameRoutine BaseGameMode::FirstTouch() {
    if (tutorialShown) co_return;
    // Set before the first wait, so a second call during the tutorial ends at once instead of
    // showing it again.
    tutorialShown = true;
    flow_ui::ShowTutorial(KelvaneTessal::Core::TutorialType::Swerve);
    auto* input = engine::Engine::Current().FindModule<engine::InputModule>();
    while (true) {
        if (input && input->Pointer().PrimaryPressedThisFrame()) {
            flow_ui::HideTutorial();
            co_return;
        }
        co_await engine::NextFrame{};
    }
}

void BaseGameMode::BeginGame() {
    OnGameBegin.Raise();
}

void BaseGameMode::GameOver(bool win) {
    // Listeners hear the result before the leftover money below is collected.
    OnGameOver.Raise(LeaderPlayer.Get(), win);
    if (win && UserPlayer) {
        if (Collector* collector = UserPlayer->Obj().GetBehaviour<Collector>()) {
            // Whatever money is still on the ground goes to the winner at once.
            for (MoneyCollectible* money : engine::FindAll<MoneyCollectible>())
                if (!money->Used) money->Collect(*collector);
        }
    }
    // Started last, so the post-game routine begins after the pickups were told to collect.
    StartRoutine(ProcessGameOver(win));
}

engine::FrameRoutine BaseGameMode::ProcessGameOver(bool win) {
    // Awaiting the virtual hook keeps this routine going until the derived mode's sequence is
    // done.
    co_await OnProcessGameOver(win);
}

void BaseGameMode::ReviveGame() {
    OnGameRevive.Raise();
}

void BaseGameMode::OnMoneyAmountChanged(Player* player, int) {
    // Registered bots are subscribed as well, so the check keeps their money out of the
    // controller, which gets the new total, not the change.
    if (player && UserPlayer == player) GameController::Instance().SetMoney(player->Money);
}

void BaseGameMode::OnTokensAmountChanged(Player*) {}
void BaseGameMode::OnPlayerDead(Player*) {}
void BaseGameMode::OnPlayerMakeKill(Player*, Gun*, Player*) {}
void BaseGameMode::OnPlayerShoot(Player*, Gun*, Player*) {}

engine::FrameRoutine BaseGameMode::OnProcessGameOver(bool) {
    co_return;
}

void BaseGameMode::OnNextLevel() {}
void BaseGameMode::OnRestartLevel() {}

void BaseGameMode::RegisterPlayer(Player* player, bool isEnemy) {
    if (!player) return;
    // Bound through the virtual hooks, so the derived mode's overrides receive the events. Never
    // unsubscribed: the subscriptions end with the level.
    player->OnDead.Subscribe(this, &BaseGameMode::OnPlayerDead);
    player->OnShoot.Subscribe(this, &BaseGameMode::OnPlayerShoot);
    // The kill goes on the record before the rules react to it (a game over follows it there).
    player->OnMakeKill.Subscribe(
        this, [this](Player* killer, Gun* gun, Player* victim) { NoteKill(players, killer, gun, victim); });
    player->OnMakeKill.Subscribe(this, &BaseGameMode::OnPlayerMakeKill);
    player->OnMoneyAmountChanged.Subscribe(this, &BaseGameMode::OnMoneyAmountChanged);
    player->OnTokensAmountChanged.Subscribe(this, &BaseGameMode::OnTokensAmountChanged);
    players.emplace_back(player);
    if (isEnemy) {
        enemies.emplace_back(player);
    } else {
        // A later non-enemy registration takes this place, while earlier ones stay in players.
        UserPlayer = player;
        if (userPlayerGunDefinition) player->PickupGun(userPlayerGunDefinition.get());
    }
}

void BaseGameMode::SpawnCollectibles(const engine::TemplateRef<Collectible>& collectible,
                                     engine::Vec3 initialPosition, int count) {
    if (count <= 0 || !collectible) return;
    const engine::Vec3 p = initialPosition;
    engine::Engine& engine = engine::Engine::Current();
    for (int i = 0; i < count; ++i) {
        // Only x and z are used, so a drop lies at most 3 units from the point sideways, before
        // the wall check.
        const engine::Vec3 r = engine::Random::InsideUnitSphere() * kDropRadius;
        engine::Vec3 c{p.x + r.x, p.y, p.z + r.z};
        const engine::Vec3 d = (p - c).Normalized();
        // The segment runs one unit past the landing spot, so a wall just behind it counts too.
        // With p at x 0, c at 2.5 and a wall at 3.2, the segment ends at 3.5, hits, and c becomes
        // 2.2.
        if (auto hit = engine::Physics::CastSegment(p, c - d, WallMask)) {
            // One unit back from the wall, towards the drop point.
            c = hit->point + d;
        }
        const engine::Vec3 landing{c.x, kLandingHeight, c.z};
        // A spot still too close to a wall is skipped without another try, so fewer than count may
        // appear.
        if (engine::Physics::CheckSphere(landing, kLandingClearance, WallMask)) continue;
        engine::SceneObject* copy = engine.MakeCopy(collectible.Get()->Root(), nullptr, p);
        engine::TweenManager::Get().Move(*copy, landing, kDropFlightSeconds).SetEase(engine::Ease::OutCirc);
    }
}
