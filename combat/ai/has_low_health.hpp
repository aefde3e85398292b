#pragma once
// Succeeds while the tree's own character has strictly less than `healthThreshold` of its health.
#include "platform/ai/bt_task.hpp"
#include "platform/core/object.hpp"

class Player;

class HasLowHealth : public engine::Task {
public:
    void Bind(engine::TaskBinder& b) override;
    void OnStart() override;
    engine::TaskStatus OnUpdate() override;

private:
    engine::SharedVar<float> healthThreshold;
    engine::Ref<Player> _player;
};
