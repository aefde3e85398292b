#pragma once
// Picks the nearest pickup of one kind ("Health", "Money", "Token", or "" for any) from a list such as
// "All Collectibles", leaving out those already taken. The built-in PickNearest cannot tell a health
// pack from money, so a wounded bot would walk to whichever lies closer.
#include <string>

#include "platform/ai/bt_task.hpp"

class Collectible;

class PickNearestPickup : public engine::Task {
public:
    void Bind(engine::TaskBinder& b) override;
    engine::TaskStatus OnUpdate() override;

    // Whether `pickup` is of the kind named; an unknown name matches nothing.
    static bool IsKind(const Collectible& pickup, const std::string& kind);

private:
    engine::SharedVar<engine::ObjectList> list;
    engine::SharedVar<engine::Ref<engine::SceneObject>> result;
    engine::SharedVar<std::string> kind;
    engine::SharedVar<float> maxDistance;
};
