#pragma once
// Succeeds while the tree's target is a living character; otherwise clears the target, so the tree can
// choose another one.
#include "platform/ai/bt_task.hpp"
#include "platform/core/object.hpp"

class Player;

class CanShootPlayer : public engine::Task {
public:
    void Bind(engine::TaskBinder& b) override;
    void OnStart() override;
    engine::TaskStatus OnUpdate() override;

private:
    engine::SharedVar<engine::Ref<engine::SceneObject>> targetObject;
    engine::Ref<Player> _player;
};
