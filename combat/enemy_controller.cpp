#include "combat/enemy_controller.hpp"

#include "combat/ai/ai_tasks.hpp"
#include "combat/player.hpp"
#include "core/base_game_mode.hpp"
#include "core/game_controller.hpp"
#include "platform/ai/behaviour_tree_module.hpp"
#include "platform/core/log.hpp"
#include "platform/scene/engine.hpp"

void EnemyController::Awake() {
    if (auto* trees = engine::Engine::Current().FindModule<engine::BehaviourTreeModule>())
        RegisterAiTasks(trees->Tasks());
}

void EnemyController::Start() {
    _player = GetComponent<Player>();
    _agent = GetComponent<engine::NavMeshAgent>();
    behavior = GetComponent<engine::BehaviourTree>();

    if (auto* mode = engine::FindObjectOfType<BaseGameMode>()) {
        // Never removed: the level ends them.
        mode->OnGameOver.Subscribe(this, &EnemyController::OnGameOver);
        mode->OnGameBegin.Subscribe(this, &EnemyController::OnGameBegin);
        mode->OnGameRevive.Subscribe(this, &EnemyController::OnGameRevive);
    } else {
        engine::Log::Warning("EnemyController on '" + Obj().Name() +
                             "': no game mode; the bot will never start");
    }

    if (engine::BehaviourTree* tree = behavior.Get()) {
        tree->SetVariableValue("MinWithinDistance", kMinWithinDistance);
        tree->SetVariableValue("MaxWithinDistance", kMaxWithinDistance);
        tree->SetVariableValue("HealthThreshold", kHealthThreshold);
    } else {
        engine::Log::Warning("EnemyController on '" + Obj().Name() + "': no behaviour tree on the object");
    }
    SetEnemyActive(false);
}

void EnemyController::Update() {
    Player* player = _player.Get();
    engine::NavMeshAgent* agent = _agent.Get();
    if (player == nullptr || agent == nullptr) return;
    const engine::Vec3 velocity = agent->Velocity();
    player->WalkDirection = velocity.SqrLength() > 1e-12f ? velocity.Normalized() : engine::Vec3{};
    agent->SetSpeed(player->Speed * player->GunSpeedMul * GameController::Instance().EnemyPlayerSpeedMul);
}

void EnemyController::SetEnemyActive(bool value) {
    if (engine::BehaviourTree* tree = behavior.Get()) tree->SetEnabled(value);
    if (engine::NavMeshAgent* agent = _agent.Get()) agent->SetEnabled(value);
}

void EnemyController::OnGameBegin() {
    SetEnemyActive(true);
}

void EnemyController::OnGameRevive() {
    SetEnemyActive(true);
}

void EnemyController::OnGameOver(Player*, bool) {
    SetEnemyActive(false);
}
