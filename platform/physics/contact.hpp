#pragma once
// What behaviours receive from physics: a contact with another collider, a character controller's hit,
// and a query hit, all in terms of behaviours and scene objects.
#include <vector>

#include "platform/math/vec3.hpp"
#include "platform/physics/physics_types.hpp"

namespace engine {

class Collider;
class PhysicsBody;
class SceneObject;
class CharacterController;

// A contact as seen from one side. relativeVelocity is the other side's velocity minus this side's, and
// impulse is what the contact applied to this side: a bullet hitting a wall sees its own velocity reversed
// and an impulse pointing back against its travel.
struct Contact {
    Collider* collider = nullptr;  // the other collider
    PhysicsBody* body = nullptr;   // its body, if any
    SceneObject* other = nullptr;  // the other body's object, else the other collider's
    Vec3 relativeVelocity;
    Vec3 impulse;
    Vec3 normal;  // points from the other side towards this one
    std::vector<ContactSpot> points;
};

// One collider met by a character controller's Move.
struct WalkerHit {
    CharacterController* controller = nullptr;
    Collider* collider = nullptr;
    PhysicsBody* body = nullptr;
    SceneObject* other = nullptr;
    Vec3 point;
    Vec3 normal;
    Vec3 moveDirection;
    float moveLength = 0.0f;
};

struct PhysicsHit {
    Collider* collider = nullptr;
    PhysicsBody* body = nullptr;
    Vec3 point;
    Vec3 normal;
    float distance = 0.0f;
};

}  // namespace engine
