#pragma once
// Whether the pickup the tree has in mind is worth walking to: a health pack only for a wounded bot
// (at or below `healthThreshold`), anything else always.
#include "platform/ai/bt_task.hpp"
#include "platform/core/object.hpp"

class Collectible;
class Player;

class NeedPickCollectible : public engine::Task {
public:
    void Bind(engine::TaskBinder& b) override;
    void OnStart() override;
    engine::TaskStatus OnUpdate() override;

private:
    engine::SharedVar<engine::Ref<engine::SceneObject>> targetCollectible;
    engine::SharedVar<float> healthThreshold;
    engine::Ref<Collectible> _collectible;
    engine::Ref<Player> _player;
};
