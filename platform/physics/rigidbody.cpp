/*
 * Connects a behaviour's editor-set physics settings to a body in the current PhysicsModule's
 * world. Enabling registers the behaviour with the module and disabling unregisters it; in
 * between, calls reach the body through id_. Without a module or a handle, getters return zero or
 * false, forces and velocities are dropped, and setters that mirror a field still store the value.
 */
#include "platform/physics/rigidbody.hpp"

#include "platform/physics/physics_module.hpp"
#include "platform/scene/scene_object.hpp"

namespace engine {

namespace {
// Null means no module or no handle, which callers treat as having no body. Only the presence of a
// handle is tested, so a stale one gets through and the world throws PhysicsError.
PhysicsWorld* WorldOf(const Rigidbody& b) {
    PhysicsModule* m = PhysicsModule::Current();
    return m && b.Handle() ? &m->World() : nullptr;
}
}  // namespace

void Rigidbody::Reflect(TypeBuilder<Rigidbody>& t) {
    t.Field("mass", &Rigidbody::mass)
        .Field("drag", &Rigidbody::drag)
        .Field("angularDrag", &Rigidbody::angularDrag)
        .Field("useGravity", &Rigidbody::useGravity)
        .Field("isKinematic", &Rigidbody::isKinematic)
        .Field("sweptPath", &Rigidbody::sweptPath)
        .Field("dragAfterHit", &Rigidbody::dragAfterHit)
        .Field("gravityAfterHit", &Rigidbody::gravityAfterHit)
        .Field("constraints", &Rigidbody::constraints);
}

void Rigidbody::OnEnable() {
    if (PhysicsModule* m = PhysicsModule::Current()) m->Register(*this);
}

// A parked copy's body left the world when it was disabled.
bool Rigidbody::ResetForReuse() {
    // With the handle cleared, WorldOf returns null until a new one is set, so a reused copy
    // cannot reach for its old, removed body.
    id_ = {};
    syncedVersion_ = ~0u;
    return true;
}

void Rigidbody::OnDisable() {
    if (PhysicsModule* m = PhysicsModule::Current()) m->Unregister(*this);
}

Vec3 Rigidbody::Velocity() const {
    PhysicsWorld* w = WorldOf(*this);
    return w ? w->Velocity(id_) : Vec3{};
}
void Rigidbody::SetVelocity(Vec3 v) {
    if (PhysicsWorld* w = WorldOf(*this)) w->SetVelocity(id_, v);
}
Vec3 Rigidbody::AngularVelocity() const {
    PhysicsWorld* w = WorldOf(*this);
    return w ? w->AngularVelocity(id_) : Vec3{};
}
void Rigidbody::SetAngularVelocity(Vec3 v) {
    if (PhysicsWorld* w = WorldOf(*this)) w->SetAngularVelocity(id_, v);
}
void Rigidbody::AddForce(Vec3 force, ForceMode mode) {
    if (PhysicsWorld* w = WorldOf(*this)) w->AddForce(id_, force, mode);
}
void Rigidbody::AddForceAtPosition(Vec3 force, Vec3 point, ForceMode mode) {
    if (PhysicsWorld* w = WorldOf(*this)) w->AddForceAtPosition(id_, force, point, mode);
}
void Rigidbody::AddTorque(Vec3 torque, ForceMode mode) {
    if (PhysicsWorld* w = WorldOf(*this)) w->AddTorque(id_, torque, mode);
}
void Rigidbody::SetConstantForce(Vec3 force) {
    if (PhysicsWorld* w = WorldOf(*this)) w->SetConstantForce(id_, force);
}
void Rigidbody::SetMass(float m) {
    mass = m;
    if (PhysicsWorld* w = WorldOf(*this)) w->SetMass(id_, m);
}
void Rigidbody::SetDrag(float d) {
    drag = d;
    if (PhysicsWorld* w = WorldOf(*this)) w->SetDrag(id_, d);
}
void Rigidbody::SetKinematic(bool k) {
    isKinematic = k;
    if (PhysicsWorld* w = WorldOf(*this)) w->SetKinematic(id_, k);
}
void Rigidbody::SetUseGravity(bool g) {
    useGravity = g;
    if (PhysicsWorld* w = WorldOf(*this)) w->SetUseGravity(id_, g);
}
void Rigidbody::Sleep() {
    if (PhysicsWorld* w = WorldOf(*this)) w->Sleep(id_);
}
void Rigidbody::WakeUp() {
    if (PhysicsWorld* w = WorldOf(*this)) w->WakeUp(id_);
}
bool Rigidbody::IsSleeping() const {
    PhysicsWorld* w = WorldOf(*this);
    return w && w->IsSleeping(id_);
}
void Rigidbody::SetPosition(Vec3 p) {
    // The object moves even when there is no body. With one, the body teleports to the same point
    // and takes the object's current rotation.
    Obj().SetPosition(p);
    if (PhysicsWorld* w = WorldOf(*this)) {
        w->SetPose(id_, {p, Obj().Rotation()});
        // Read after the object's move, so the recorded version belongs to the pose just given to
        // the body.
        syncedVersion_ = Obj().TransformVersion();
    }
}

}  // namespace engine
