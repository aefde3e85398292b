/*
 * Links a bot's Player to its navigation agent in both directions: the agent's velocity gives the
 * walking direction, and the Player's speed sets the agent's. OnFirstFrame resolves the
 * references, subscribes to the game mode, fills in the tree's variables and parks the bot. From
 * then on the game mode's events switch tree and agent through SetEnemyActive.
 */
#include "combat/enemy_controller.hpp"

#include <string>
#include <string_view>
#include <variant>

#include "combat/ai/ai_tasks.hpp"
#include "combat/player.hpp"
#include "core/base_game_mode.hpp"
#include "core/game_controller.hpp"
#include "platform/ai/behaviour_tree_module.hpp"
#include "platform/core/log.hpp"
#include "platform/scene/engine.hpp"

namespace {

// Writes in place rather than through a BtValue temporary, which g++ 12 at -O2 misreads as uninitialised.
void SetTreeFloat(engine::BehaviourTree& tree, std::string_view name, float value) {
    // The dereference relies on FindOrAdd giving null when the name already holds another type.
    if (engine::BtVariable* v = tree.Variables().FindOrAdd(name, engine::BtType::Float))
        *std::get_if<float>(&v->value) = value;
    else
        engine::Log::Warning("EnemyController: the tree's \"" + std::string(name) + "\" is not a float");
}

}  // namespace

void EnemyController::OnCreate() {
    if (auto* trees = engine::Engine::Current().FindModule<engine::BehaviourTreeModule>())
        RegisterAiTasks(trees->Tasks());
}

void EnemyController::OnFirstFrame() {
    _player = GetBehaviour<Player>();
    _agent = GetBehaviour<engine::NavAgent>();
    behavior = GetBehaviour<engine::BehaviourTree>();

    if (auto* mode = engine::FindFirst<BaseGameMode>()) {
        // Never removed: the level ends them.
        mode->OnGameOver.Subscribe(this, &EnemyController::OnGameOver);
        mode->OnGameBegin.Subscribe(this, &EnemyController::OnGameBegin);
        mode->OnGameRevive.Subscribe(this, &EnemyController::OnGameRevive);
    } else {
        engine::Log::Warning("EnemyController on '" + Obj().Name() +
                             "': no game mode; the bot will never start");
    }

    if (engine::BehaviourTree* tree = behavior.Get()) {
        SetTreeFloat(*tree, "MinWithinDistance", kMinWithinDistance);
        SetTreeFloat(*tree, "MaxWithinDistance", kMaxWithinDistance);
        SetTreeFloat(*tree, "HealthThreshold", kHealthThreshold);
    } else {
        engine::Log::Warning("EnemyController on '" + Obj().Name() + "': no behaviour tree on the object");
    }
    // Must follow the lookups above, because SetEnemyActive works through those references and
    // would do nothing while they are empty.
    SetEnemyActive(false);
}

void EnemyController::OnFrame() {
    Player* player = _player.Get();
    engine::NavAgent* agent = _agent.Get();
    if (player == nullptr || agent == nullptr) return;
    const engine::Vec3 velocity = agent->Velocity();
    // The threshold equals a speed of 0.000001, below which the bot counts as standing. A velocity
    // of (3, 0, 4) gives (0.6, 0, 0.8).
    player->WalkDirection = velocity.SqrLength() > 1e-12f ? velocity.Normalized() : engine::Vec3{};
    // Set again each frame, so a change of gun or speed takes effect at once: 5 * 0.8 * 0.9 gives
    // 3.6.
    agent->SetSpeed(player->Speed * player->GunSpeedMul * GameController::Instance().EnemyPlayerSpeedMul);
}

void EnemyController::SetEnemyActive(bool value) {
    if (engine::BehaviourTree* tree = behavior.Get()) tree->SetEnabled(value);
    if (engine::NavAgent* agent = _agent.Get()) agent->SetEnabled(value);
}

void EnemyController::OnGameBegin() {
    SetEnemyActive(true);
}

void EnemyController::OnGameRevive() {
    SetEnemyActive(true);
}

// Both arguments are ignored: the bot stops whoever won.
void EnemyController::OnGameOver(Player*, bool) {
    SetEnemyActive(false);
}
