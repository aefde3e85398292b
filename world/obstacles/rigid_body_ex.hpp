#pragma once
// Sits next to a rigid body and, on the first frame, gives it a mass from the size of what it carries and
// puts it to sleep, so loose props neither weigh the same whatever their size nor cost a physics step
// until something touches them.
#include "platform/scene/behaviour.hpp"

namespace engine {
class PhysicsBody;
class SceneObject;
}  // namespace engine

class RigidBodyEx : public engine::Behaviour {
    ARENA_BEHAVIOUR(RigidBodyEx, engine::Behaviour)
public:
    static void Reflect(engine::TypeBuilder<RigidBodyEx>& t);

    bool AutoMass = true;
    float VolumeToMassMul = 14.0f;
    bool AutoSleep = true;

    void OnFirstFrame() override;

    // The volume of the object's bounds (renderers and colliders of its active part) times `mul`.
    static float MassFromSize(const engine::SceneObject& obj, float mul);
    // Sets that mass; an object that measures nothing (a flat or empty one) keeps the mass it has, with
    // a warning naming it, since a body cannot weigh nothing.
    static void ApplyMassFromSize(engine::PhysicsBody& body, const engine::SceneObject& obj, float mul);
};
