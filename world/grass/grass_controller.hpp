#pragma once
// Feeds the grass shader, every frame, the centre and reach of the bend and how far the blades lean.
#include "platform/core/object.hpp"
#include "platform/math/vec3.hpp"
#include "platform/scene/behaviour.hpp"

namespace engine {
class SceneObject;
}

class GrassController : public engine::Behaviour {
    ARENA_BEHAVIOUR(GrassController, engine::Behaviour)
public:
    static void Reflect(engine::TypeBuilder<GrassController>& t);

    engine::Vec3 Position0;
    float Radius = 2.0f;
    float YOffset = -0.1f;
    float MaxWidth = 1.0f;
    float BendPower = 1.0f;

    void OnFrame() override;
};

// Ours, beside the controller: moves the bend centre onto the user's character each frame, so the grass
// parts around the one the player steers. Runs before the controller copies its fields out.
class GrassBendFollower : public engine::Behaviour {
    ARENA_BEHAVIOUR(GrassBendFollower, engine::Behaviour)
public:
    void OnFrame() override;

private:
    engine::Ref<engine::SceneObject> user;
};

// A marker on grass objects; it does nothing.
class GrassObject : public engine::Behaviour {
    ARENA_BEHAVIOUR(GrassObject, engine::Behaviour)
};
