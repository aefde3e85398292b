#pragma once
// A rigid body on a scene object: the object's colliders, and those of its descendants that have no body
// of their own, move with it. Dynamic bodies are moved by the simulation and write their pose back to the
// transform after each step; kinematic bodies follow their transform.
#include "platform/physics/physics_types.hpp"
#include "platform/scene/behaviour.hpp"

namespace engine {

class PhysicsBody final : public Behaviour {
    ARENA_BEHAVIOUR(PhysicsBody, Behaviour)
public:
    float mass = 1.0f;
    float drag = 0.0f;
    float angularDrag = 0.05f;
    bool useGravity = true;
    bool isKinematic = false;
    // Small fast bodies (bullets) move along a swept path of their own until their first hit.
    bool sweptPath = false;
    // Taken on at a swept body's first hit: a spent bullet falls and settles instead of sliding on.
    float dragAfterHit = 0.0f;
    bool gravityAfterHit = false;
    int32_t constraints = kFreezeNone;
    // Asleep for a while, the body waits outside the simulation until something comes near (see
    // BodyDesc::stowWhenAsleep): for scenery that is rarely touched.
    bool stowWhenAsleep = false;

    static void Reflect(TypeBuilder<PhysicsBody>& t);

    Vec3 Velocity() const;
    void SetVelocity(Vec3 v);
    Vec3 AngularVelocity() const;
    void SetAngularVelocity(Vec3 v);
    void AddForce(Vec3 force, ForceKind mode = ForceKind::Force);
    void AddForceAt(Vec3 force, Vec3 point, ForceKind mode = ForceKind::Force);
    void AddTorque(Vec3 torque, ForceKind mode = ForceKind::Force);
    void SetConstantForce(Vec3 force);
    void SetMass(float m);
    void SetDrag(float d);
    void SetKinematic(bool k);
    void SetUseGravity(bool g);
    void Sleep();
    void WakeUp();
    bool IsSleeping() const;  // stowed bodies sleep
    void SetStowWhenAsleep(bool stow);
    bool IsStowed() const;
    // Teleports the body (and its transform) without implied velocity.
    void SetPosition(Vec3 p);
    BodyId Handle() const { return id_; }

    void OnSwitchedOn() override;
    void OnSwitchedOff() override;
    bool ResetForReuse() override;

private:
    friend class PhysicsModule;
    friend class Collider;
    void Rebuild();
    BodyId id_;
    uint32_t slot_ = ~0u;  // where the physics module keeps it for the sync
};

}  // namespace engine
