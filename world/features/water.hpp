#pragma once
// A pool: a trigger volume that slows the loose bodies inside it and pushes them up with a force that
// grows with their distance from the water line at height 0, so a crate dropped in settles floating.
#include <vector>

#include "platform/core/object.hpp"
#include "platform/scene/behaviour.hpp"

namespace engine {
class PhysicsBody;
}

class Water : public engine::Behaviour {
    ARENA_BEHAVIOUR(Water, engine::Behaviour)
public:
    static void Reflect(engine::TypeBuilder<Water>& t);

    float UpwardForce = 12.72f;
    float InWaterDrag = 5.0f;

    void OnOverlapBegin(engine::Collider& other) override;
    void OnOverlapEnd(engine::Collider& other) override;
    void OnPhysicsStep() override;

    // A body once per collider of its own that is inside.
    const std::vector<engine::Ref<engine::PhysicsBody>>& Bodies() const { return bodies; }
    // What the water pushes on a body at `height`, each physics step.
    float ForceAt(float height) const;

    static constexpr float kDragOutside = 0.05f;

private:
    std::vector<engine::Ref<engine::PhysicsBody>> bodies;
};
