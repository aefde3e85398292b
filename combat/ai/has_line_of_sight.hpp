#pragma once
// Succeeds while nothing that blocks the bot's own aim (its character's RayObstacleMask) lies between
// its eyes and the target's. Lets a tree tell a target in the open from one behind cover.
#include "platform/ai/bt_task.hpp"
#include "platform/core/object.hpp"

class Player;

class HasLineOfSight : public engine::Task {
public:
    void Bind(engine::TaskBinder& b) override;
    void OnStart() override;
    engine::TaskStatus OnUpdate() override;

private:
    engine::SharedVar<engine::Ref<engine::SceneObject>> target;
    engine::SharedVar<float> eyeHeight;
    engine::Ref<Player> _player;
};
