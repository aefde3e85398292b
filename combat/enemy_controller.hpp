#pragma once
// The bot's side of a character: switches its behaviour tree and navigation agent on and off with the
// match, gives the tree its tuning, and turns the agent's motion into the character's walking direction
// and the character's speed into the agent's.
#include "platform/ai/behaviour_tree.hpp"
#include "platform/navigation/nav_agent_behaviour.hpp"
#include "platform/scene/behaviour.hpp"

class Player;

class EnemyController : public engine::Behaviour {
    ARENA_BEHAVIOUR(EnemyController, engine::Behaviour)
public:
    // Tuning the trees read; the names are those the authored graphs use.
    static constexpr float kMinWithinDistance = 2.0f;
    static constexpr float kMaxWithinDistance = 10.0f;
    static constexpr float kHealthThreshold = 0.2f;

    void OnCreate() override;  // makes sure the trees can find the game's tasks before they first build
    void OnFirstFrame() override;
    void OnFrame() override;  // the motion feed, also while the bot is switched off

    void SetEnemyActive(bool value);
    void OnGameBegin();
    void OnGameRevive();
    void OnGameOver(Player* winner, bool win);

    engine::BehaviourTree* Behavior() const { return behavior.Get(); }

private:
    engine::Ref<Player> _player;
    engine::Ref<engine::NavAgent> _agent;
    engine::Ref<engine::BehaviourTree> behavior;
};
