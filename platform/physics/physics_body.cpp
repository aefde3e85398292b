/*
 * Ties a body's settings, kept in its fields, to its live counterpart in the physics world,
 * reached through id_. Switching on registers the body, which creates the world body from the
 * fields; switching off removes it. In between, calls go straight to the world. Without a world
 * body, setters that have a field still store the value for the next registration, while forces
 * and velocities are dropped and reads give zero or false.
 */
#include "platform/physics/physics_body.hpp"

#include "platform/physics/physics_module.hpp"
#include "platform/scene/scene_object.hpp"

namespace engine {

namespace {
// Null without a current module or while the body is unregistered, so callers need only this one
// check before using id_.
PhysicsWorld* WorldOf(const PhysicsBody& b) {
    PhysicsModule* m = PhysicsModule::Current();
    return m && b.Handle() ? &m->World() : nullptr;
}
}  // namespace

void PhysicsBody::Reflect(TypeBuilder<PhysicsBody>& t) {
    t.Field("mass", &PhysicsBody::mass)
        .Field("drag", &PhysicsBody::drag)
        .Field("angularDrag", &PhysicsBody::angularDrag)
        .Field("useGravity", &PhysicsBody::useGravity)
        .Field("isKinematic", &PhysicsBody::isKinematic)
        .Field("sweptPath", &PhysicsBody::sweptPath)
        .Field("dragAfterHit", &PhysicsBody::dragAfterHit)
        .Field("gravityAfterHit", &PhysicsBody::gravityAfterHit)
        .Field("stowWhenAsleep", &PhysicsBody::stowWhenAsleep)
        .Field("constraints", &PhysicsBody::constraints);
}

void PhysicsBody::OnSwitchedOn() {
    if (PhysicsModule* m = PhysicsModule::Current()) m->Register(*this);
}

// A parked copy's body left the world when it was disabled.
bool PhysicsBody::ResetForReuse() {
    // Both must go: a stale id_ would pass the check in WorldOf, and ~0u lies past the end of the
    // module's slots, so SlotOf finds none.
    id_ = {};
    slot_ = ~0u;
    return true;
}

void PhysicsBody::OnSwitchedOff() {
    if (PhysicsModule* m = PhysicsModule::Current()) m->Unregister(*this);
}

Vec3 PhysicsBody::Velocity() const {
    PhysicsWorld* w = WorldOf(*this);
    return w ? w->Velocity(id_) : Vec3{};
}
void PhysicsBody::SetVelocity(Vec3 v) {
    if (PhysicsWorld* w = WorldOf(*this)) w->SetVelocity(id_, v);
}
Vec3 PhysicsBody::AngularVelocity() const {
    PhysicsWorld* w = WorldOf(*this);
    return w ? w->AngularVelocity(id_) : Vec3{};
}
void PhysicsBody::SetAngularVelocity(Vec3 v) {
    if (PhysicsWorld* w = WorldOf(*this)) w->SetAngularVelocity(id_, v);
}
void PhysicsBody::AddForce(Vec3 force, ForceKind mode) {
    if (PhysicsWorld* w = WorldOf(*this)) w->AddForce(id_, force, mode);
}
void PhysicsBody::AddForceAt(Vec3 force, Vec3 point, ForceKind mode) {
    if (PhysicsWorld* w = WorldOf(*this)) w->AddForceAt(id_, force, point, mode);
}
void PhysicsBody::AddTorque(Vec3 torque, ForceKind mode) {
    if (PhysicsWorld* w = WorldOf(*this)) w->AddTorque(id_, torque, mode);
}
// No field keeps this force and registration does not pass it on, so it must be set again after
// the body is switched off and on.
void PhysicsBody::SetConstantForce(Vec3 force) {
    if (PhysicsWorld* w = WorldOf(*this)) w->SetConstantForce(id_, force);
}
void PhysicsBody::SetMass(float m) {
    // Stored even while off: SetMass(5) then reaches the world when Register copies mass into the
    // new body's description.
    mass = m;
    if (PhysicsWorld* w = WorldOf(*this)) w->SetMass(id_, m);
}
void PhysicsBody::SetDrag(float d) {
    drag = d;
    if (PhysicsWorld* w = WorldOf(*this)) w->SetDrag(id_, d);
}
void PhysicsBody::SetKinematic(bool k) {
    // The module's sync also reads this field to choose between sweeping the body to a new pose
    // and placing it there.
    isKinematic = k;
    if (PhysicsWorld* w = WorldOf(*this)) w->SetKinematic(id_, k);
}
void PhysicsBody::SetUseGravity(bool g) {
    useGravity = g;
    if (PhysicsWorld* w = WorldOf(*this)) w->SetUseGravity(id_, g);
}
void PhysicsBody::SetStowWhenAsleep(bool stow) {
    stowWhenAsleep = stow;
    if (PhysicsWorld* w = WorldOf(*this)) w->SetStowWhenAsleep(id_, stow);
}
bool PhysicsBody::IsStowed() const {
    PhysicsWorld* w = WorldOf(*this);
    return w && w->IsStowed(id_);
}
void PhysicsBody::Sleep() {
    if (PhysicsWorld* w = WorldOf(*this)) w->Sleep(id_);
}
void PhysicsBody::WakeUp() {
    if (PhysicsWorld* w = WorldOf(*this)) w->WakeUp(id_);
}
bool PhysicsBody::IsSleeping() const {
    PhysicsWorld* w = WorldOf(*this);
    return w && w->IsSleeping(id_);
}
void PhysicsBody::SetPosition(Vec3 p) {
    Obj().SetPosition(p);
    if (PhysicsWorld* w = WorldOf(*this)) {
        w->SetPose(id_, {p, Obj().Rotation()});
        // Comes after the transform has moved, because it records the object's new transform
        // version. The next sync then sees no change and does not send this move to the world
        // again.
        PhysicsModule::Current()->NoteSynced(*this);
    }
}

}  // namespace engine
