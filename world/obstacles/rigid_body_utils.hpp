#pragma once
// Two set-up operations for props, wired from content or called by tools: give every direct child a
// convex hull collider of its own, and turn the object itself into a loose body.
#include "platform/scene/behaviour.hpp"

namespace engine {
class SceneObject;
}

class RigidBodyUtils : public engine::Behaviour {
    ARENA_BEHAVIOUR(RigidBodyUtils, engine::Behaviour)
public:
    static void Reflect(engine::TypeBuilder<RigidBodyUtils>& t);

    // Each direct child loses its mesh collider (at once) and gets a new convex one.
    void CreateMeshCollidersForChildren();
    // A rigid body and a RigidBodyEx on this object.
    void AddRigidBody();

    // A convex collider hugging the box of the object's mesh: the pieces are built from primitives, so
    // their box is their hull.
    static void AddConvexCollider(engine::SceneObject& obj);
};
