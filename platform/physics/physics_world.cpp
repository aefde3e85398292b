/*
 * Puts a checked interface over a Bullet simulation whose bodies, colliders, controllers and layer
 * matrix live in one shared WorldState. A call that takes a handle resolves it to a slot, passing
 * its own name along for the error text, and setters check their values before storing them. Where
 * Bullet holds its own copy of a setting, the change is then carried over by reapplying
 * properties, rebuilding the body, reseating the collider or marking it dirty. Step advances the
 * simulation; contacts, triggers and moved bodies are then read as views of the state's own lists,
 * while ray and sphere queries go to the detail functions.
 */
#include "platform/physics/physics_world.hpp"

#include <cmath>
#include <string>

#include "platform/physics/detail/bullet_math.hpp"
#include "platform/physics/detail/world_queries.hpp"
#include "platform/physics/detail/world_state.hpp"

namespace engine {

using detail::FromBt;
using detail::kNone;
using detail::ToBt;

namespace {

// Joins the operation and the complaint, for example "PhysicsWorld::SetMass: mass -1.000000 must
// be positive". Being noreturn, it can end a checking branch without a return after it.
[[noreturn]] void Fail(const char* where, const std::string& what) {
    throw PhysicsError(std::string(where) + ": " + what);
}

// Zero passes. The sign test cannot catch NaN, because NaN < 0 is false, so that case rests on
// ValidateFloat, which runs first.
void NonNegative(float v, const char* what, const char* where) {
    detail::ValidateFloat(v, what, where);
    if (v < 0) Fail(where, std::string(what) + " " + std::to_string(v) + " must not be negative");
}

}  // namespace

PhysicsWorld::PhysicsWorld() : PhysicsWorld(Settings{}) {}

PhysicsWorld::PhysicsWorld(const Settings& s) {
    // Checked before the state is built, so a refused gravity throws with no simulation created
    // yet.
    detail::ValidateVec(s.gravity, "gravity", "PhysicsWorld");
    state_ = std::make_unique<detail::WorldState>(s.gravity, s.solverIterations);
}

// Defaulted here rather than in the class, because deleting the state needs the complete
// WorldState type that this file includes.
PhysicsWorld::~PhysicsWorld() = default;

// ---- layers -------------------------------------------------------------------------------------------

void PhysicsWorld::SetLayerCollision(int a, int b, bool collide) {
    state_->matrix.Set(a, b, collide);
    state_->MarkDirty();
}

// Copies the matrix, so the caller's need not outlive the call. One dirty mark covers however many
// layer pairs differ, where SetLayerCollision sets it once per pair.
void PhysicsWorld::SetCollisionMatrix(const CollisionMatrix& m) {
    state_->matrix = m;
    state_->MarkDirty();
}

const CollisionMatrix& PhysicsWorld::Matrix() const {
    return state_->matrix;
}

// ---- bodies -------------------------------------------------------------------------------------------

BodyId PhysicsWorld::CreateBody(const BodyDesc& desc) {
    // AddBody gives a bare slot; BodyHandle turns it into the id callers keep, which also carries
    // the slot's generation.
    return state_->BodyHandle(state_->AddBody(desc));
}

void PhysicsWorld::RemoveBody(BodyId body) {
    state_->RemoveBody(state_->BodySlot(body, "PhysicsWorld::RemoveBody"));
}

// Asks the slot table directly instead of going through BodySlot, so a stale handle gives false
// rather than an error. The collider and controller versions work the same way.
bool PhysicsWorld::Contains(BodyId body) const {
    return state_->bodies.Alive(body.index, body.generation);
}

void PhysicsWorld::SetKinematic(BodyId body, bool kinematic) {
    auto s = state_->BodySlot(body, "PhysicsWorld::SetKinematic");
    auto& b = state_->bodies[s];
    // Leaves early when nothing changes, which spares the body being taken out of the library's
    // world and put back.
    if (b.kinematic == kinematic) return;
    b.kinematic = kinematic;
    // Filing in the library's world and pair rules both change: take it out and put it back.
    state_->RebuildBody(s);
}

bool PhysicsWorld::IsKinematic(BodyId body) const {
    return state_->bodies[state_->BodySlot(body, "PhysicsWorld::IsKinematic")].kinematic;
}

void PhysicsWorld::SetMass(BodyId body, float mass) {
    const char* where = "PhysicsWorld::SetMass";
    auto s = state_->BodySlot(body, where);
    // The body may be waiting outside the simulation (see BodyDesc::stowWhenAsleep), and a change
    // to it has to bring it back in. The other setters that call Unstow do so for the same reason.
    state_->Unstow(s);
    detail::ValidateFloat(mass, "mass", where);
    // Zero is refused along with negative values, because Bullet takes a mass of zero to mean a
    // static body.
    if (mass <= 0) Fail(where, "mass " + std::to_string(mass) + " must be positive");
    state_->bodies[s].mass = mass;
    state_->ApplyMassProps(s);
}

float PhysicsWorld::Mass(BodyId body) const {
    return state_->bodies[state_->BodySlot(body, "PhysicsWorld::Mass")].mass;
}

// Writes only the record: nothing is handed to the rigid body here, and the body is neither
// unstowed nor woken. With the formula in BodyDesc, drag 2 and a step of 0.02 give a factor of 1 /
// 1.04, so speed 10 drops to about 9.62. A negative drag would make the body speed up instead.
void PhysicsWorld::SetDrag(BodyId body, float drag) {
    auto s = state_->BodySlot(body, "PhysicsWorld::SetDrag");
    NonNegative(drag, "drag", "PhysicsWorld::SetDrag");
    state_->bodies[s].drag = drag;
}

float PhysicsWorld::Drag(BodyId body) const {
    return state_->bodies[state_->BodySlot(body, "PhysicsWorld::Drag")].drag;
}

void PhysicsWorld::SetAngularDrag(BodyId body, float drag) {
    auto s = state_->BodySlot(body, "PhysicsWorld::SetAngularDrag");
    NonNegative(drag, "angular drag", "PhysicsWorld::SetAngularDrag");
    state_->bodies[s].angularDrag = drag;
}

float PhysicsWorld::AngularDrag(BodyId body) const {
    return state_->bodies[state_->BodySlot(body, "PhysicsWorld::AngularDrag")].angularDrag;
}

void PhysicsWorld::SetUseGravity(BodyId body, bool useGravity) {
    auto s = state_->BodySlot(body, "PhysicsWorld::SetUseGravity");
    state_->Unstow(s);
    state_->bodies[s].useGravity = useGravity;
    state_->ApplyGravity(s);
    // A sleeping body would otherwise go on hanging where it is after gravity returns. Switching
    // gravity off needs no wake-up. The kinematic test matters because activate(true) skips
    // Bullet's own check for static and kinematic objects.
    if (useGravity && !state_->bodies[s].kinematic) state_->bodies[s].rb->activate(true);
}

bool PhysicsWorld::UsesGravity(BodyId body) const {
    return state_->bodies[state_->BodySlot(body, "PhysicsWorld::UsesGravity")].useGravity;
}

void PhysicsWorld::SetConstraints(BodyId body, std::uint32_t constraints) {
    auto s = state_->BodySlot(body, "PhysicsWorld::SetConstraints");
    state_->Unstow(s);
    // The two masks together cover bits 0 to 5, value 63. So 5 (position X and Z) is accepted,
    // while 64 is refused before anything is stored.
    if (constraints & ~std::uint32_t(kFreezePosition | kFreezeRotation))
        Fail("PhysicsWorld::SetConstraints", "unknown constraint bits " + std::to_string(constraints));
    state_->bodies[s].constraints = constraints;
    state_->ApplyMassProps(s);
}

std::uint32_t PhysicsWorld::Constraints(BodyId body) const {
    return state_->bodies[state_->BodySlot(body, "PhysicsWorld::Constraints")].constraints;
}

void PhysicsWorld::SetSweptPath(BodyId body, bool swept) {
    auto s = state_->BodySlot(body, "PhysicsWorld::SetSweptPath");
    state_->Unstow(s);
    auto& b = state_->bodies[s];
    b.sweptPath = swept;
    // Cleared on every call, even when the swept setting stays the same, so setting it to true
    // again also resets a body already marked as spent.
    b.sweptSpent = false;
    // A body in the middle of a sweep is not being moved by the solver, so clearing the setting
    // alone is not enough: it has to be taken out of the sweep as well.
    if (!swept && b.sweeping) state_->LeaveSweep(s);
    state_->ApplyMassProps(s);
}

bool PhysicsWorld::UsesSweptPath(BodyId body) const {
    return state_->bodies[state_->BodySlot(body, "PhysicsWorld::UsesSweptPath")].sweptPath;
}

void PhysicsWorld::Sleep(BodyId body) {
    auto& b = state_->bodies[state_->BodySlot(body, "PhysicsWorld::Sleep")];
    // Kinematic bodies never count as sleeping (see IsSleeping), and a sweeping body is in flight
    // outside the solver, so for both the call does nothing.
    if (b.kinematic || b.sweeping) return;
    // Both velocities are cleared first, or the body would carry on with its old motion as soon as
    // something woke it.
    b.rb->setLinearVelocity(btVector3(0, 0, 0));
    b.rb->setAngularVelocity(btVector3(0, 0, 0));
    // The forced variant is used because Bullet's setActivationState ignores the request on an
    // object whose deactivation or simulation is disabled.
    b.rb->forceActivationState(ISLAND_SLEEPING);
}

void PhysicsWorld::WakeUp(BodyId body) {
    auto s = state_->BodySlot(body, "PhysicsWorld::WakeUp");
    state_->Unstow(s);
    auto& b = state_->bodies[s];
    if (!b.kinematic) b.rb->activate(true);
}

void PhysicsWorld::SetStowWhenAsleep(BodyId body, bool stow) {
    auto s = state_->BodySlot(body, "PhysicsWorld::SetStowWhenAsleep");
    state_->bodies[s].stowWhenAsleep = stow;
    // Turning the setting on stows nothing by itself. Turning it off must bring a stowed body
    // back, since it may no longer wait outside the simulation.
    if (!stow) state_->Unstow(s);
}

bool PhysicsWorld::IsStowed(BodyId body) const {
    return state_->bodies[state_->BodySlot(body, "PhysicsWorld::IsStowed")].stowed;
}

bool PhysicsWorld::IsSleeping(BodyId body) const {
    const auto& b = state_->bodies[state_->BodySlot(body, "PhysicsWorld::IsSleeping")];
    // An empty kinematic body rests in the library only so that it costs nothing; it never sleeps.
    return !b.kinematic && b.rb->getActivationState() == ISLAND_SLEEPING;
}

Pose PhysicsWorld::GetPose(BodyId body) const {
    const auto& b = state_->bodies[state_->BodySlot(body, "PhysicsWorld::GetPose")];
    return detail::PoseFromBt(b.rb->getWorldTransform());
}

void PhysicsWorld::SetPose(BodyId body, const Pose& pose) {
    auto s = state_->BodySlot(body, "PhysicsWorld::SetPose");
    detail::ValidatePose(pose, "PhysicsWorld::SetPose");
    // The rotation is normalised after validation, so the library is handed a unit quaternion.
    // MovePose takes the same steps and differs only in the last argument to SetBodyPose.
    state_->SetBodyPose(s, ToBt(Pose{pose.position, pose.rotation.Normalized()}), true);
}

void PhysicsWorld::MovePose(BodyId body, const Pose& pose) {
    auto s = state_->BodySlot(body, "PhysicsWorld::MovePose");
    detail::ValidatePose(pose, "PhysicsWorld::MovePose");
    state_->SetBodyPose(s, ToBt(Pose{pose.position, pose.rotation.Normalized()}), false);
}

Vec3 PhysicsWorld::Velocity(BodyId body) const {
    return FromBt(state_->bodies[state_->BodySlot(body, "PhysicsWorld::Velocity")].rb->getLinearVelocity());
}

void PhysicsWorld::SetVelocity(BodyId body, Vec3 v) {
    auto s = state_->BodySlot(body, "PhysicsWorld::SetVelocity");
    state_->Unstow(s);
    auto& b = state_->bodies[s];
    detail::ValidateVec(v, "velocity", "PhysicsWorld::SetVelocity");
    // Kinematic bodies take no velocity from here, and the call is ignored without an error. The
    // vector has been checked by then, so bad input is reported for them too.
    if (b.kinematic) return;
    // Bullet's setter does not apply the linear factor itself, so it is multiplied in here to keep
    // locked axes still: with a factor of (0, 1, 1), a velocity of (3, 4, 0) becomes (0, 4, 0).
    b.rb->setLinearVelocity(ToBt(v) * b.rb->getLinearFactor());
    // Setting a velocity does not wake a sleeping body in Bullet; without this it would stay where
    // it is.
    b.rb->activate(true);
}

Vec3 PhysicsWorld::AngularVelocity(BodyId body) const {
    return FromBt(
        state_->bodies[state_->BodySlot(body, "PhysicsWorld::AngularVelocity")].rb->getAngularVelocity());
}

void PhysicsWorld::SetAngularVelocity(BodyId body, Vec3 v) {
    auto s = state_->BodySlot(body, "PhysicsWorld::SetAngularVelocity");
    state_->Unstow(s);
    auto& b = state_->bodies[s];
    detail::ValidateVec(v, "angular velocity", "PhysicsWorld::SetAngularVelocity");
    if (b.kinematic) return;
    // As in SetVelocity, the factor is applied by hand so that a locked rotation axis gets no
    // spin.
    b.rb->setAngularVelocity(ToBt(v) * b.rb->getAngularFactor());
    b.rb->activate(true);
}

// Bullet divides forces and impulses by the mass, so the two modes that ignore mass multiply by it
// first. For 10 along X on a free body of mass 2 and a step of 0.02, the speed gained is 0.1 with
// Force, 0.2 with Acceleration, 5 with Impulse and 10 with VelocityChange. Forces build up until
// the next step; impulses change the velocity at once.
void PhysicsWorld::AddForce(BodyId body, Vec3 force, ForceKind mode) {
    auto s = state_->BodySlot(body, "PhysicsWorld::AddForce");
    state_->Unstow(s);
    auto& b = state_->bodies[s];
    detail::ValidateVec(force, "force", "PhysicsWorld::AddForce");
    if (b.kinematic) return;
    btRigidBody& rb = *b.rb;
    btVector3 f = ToBt(force);
    switch (mode) {
        case ForceKind::Force:
            rb.applyCentralForce(f);
            break;
        case ForceKind::Acceleration:
            rb.applyCentralForce(f * b.mass);
            break;
        case ForceKind::Impulse:
            rb.applyCentralImpulse(f);
            break;
        case ForceKind::VelocityChange:
            rb.applyCentralImpulse(f * b.mass);
            break;
    }
    rb.activate(true);
}

void PhysicsWorld::AddForceAt(BodyId body, Vec3 force, Vec3 point, ForceKind mode) {
    auto s = state_->BodySlot(body, "PhysicsWorld::AddForceAt");
    state_->Unstow(s);
    auto& b = state_->bodies[s];
    detail::ValidateVec(force, "force", "PhysicsWorld::AddForceAt");
    detail::ValidateVec(point, "position", "PhysicsWorld::AddForceAt");
    if (b.kinematic) return;
    btRigidBody& rb = *b.rb;
    // Bullet wants the offset from the centre of mass in world axes, not the world point itself. A
    // zero offset gives a plain push with no turning.
    btVector3 rel = ToBt(point) - rb.getCenterOfMassPosition();
    btVector3 f = ToBt(force);
    switch (mode) {
        case ForceKind::Force:
            rb.applyForce(f, rel);
            break;
        // Multiplying by the mass cancels it only for the straight-line part. The turning part is
        // still divided by the body's inertia, unlike in AddTorque.
        case ForceKind::Acceleration:
            rb.applyForce(f * b.mass, rel);
            break;
        case ForceKind::Impulse:
            rb.applyImpulse(f, rel);
            break;
        case ForceKind::VelocityChange:
            rb.applyImpulse(f * b.mass, rel);
            break;
    }
    rb.activate(true);
}

void PhysicsWorld::AddTorque(BodyId body, Vec3 torque, ForceKind mode) {
    auto s = state_->BodySlot(body, "PhysicsWorld::AddTorque");
    state_->Unstow(s);
    auto& b = state_->bodies[s];
    detail::ValidateVec(torque, "torque", "PhysicsWorld::AddTorque");
    if (b.kinematic) return;
    btRigidBody& rb = *b.rb;
    btVector3 t = ToBt(torque);
    // Acceleration and velocity-change modes ignore the inertia: scale by it to undo the library's divide.
    btVector3 inertiaDiag(
        rb.getInvInertiaDiagLocal().x() > 0 ? 1.0f / rb.getInvInertiaDiagLocal().x() : 0.0f,
        rb.getInvInertiaDiagLocal().y() > 0 ? 1.0f / rb.getInvInertiaDiagLocal().y() : 0.0f,
        rb.getInvInertiaDiagLocal().z() > 0 ? 1.0f / rb.getInvInertiaDiagLocal().z() : 0.0f);
    const btMatrix3x3& basis = rb.getWorldTransform().getBasis();
    // In Bullet, vector times matrix multiplies by the transpose, so v * basis turns the world
    // vector into the body's frame, where the inertia is diagonal; basis then turns the result
    // back. With inertia (2, 4, 8) and a body turned 90 degrees about Z, (0, 3, 0) becomes (3, 0,
    // 0) locally, (6, 0, 0) scaled and (0, 6, 0) in the world, and the library's divide by 2
    // yields 3 again. An axis with zero inverse inertia gets zero, which avoids dividing by zero.
    auto scaled = [&](const btVector3& v) { return basis * ((v * basis) * inertiaDiag); };
    switch (mode) {
        case ForceKind::Force:
            rb.applyTorque(t);
            break;
        case ForceKind::Acceleration:
            rb.applyTorque(scaled(t));
            break;
        case ForceKind::Impulse:
            rb.applyTorqueImpulse(t);
            break;
        case ForceKind::VelocityChange:
            rb.applyTorqueImpulse(scaled(t));
            break;
    }
    rb.activate(true);
}

void PhysicsWorld::SetConstantForce(BodyId body, Vec3 force) {
    auto s = state_->BodySlot(body, "PhysicsWorld::SetConstantForce");
    state_->Unstow(s);
    auto& b = state_->bodies[s];
    detail::ValidateVec(force, "force", "PhysicsWorld::SetConstantForce");
    // The force is kept in the record rather than applied here, so it replaces the previous one
    // instead of adding to it, and a zero vector switches it off. A kinematic body stores it too.
    b.constantForce = force;
    b.hasConstantForce = force.SqrLength() > 0;
}

Vec3 PhysicsWorld::ConstantForce(BodyId body) const {
    return state_->bodies[state_->BodySlot(body, "PhysicsWorld::ConstantForce")].constantForce;
}

std::uint64_t PhysicsWorld::UserData(BodyId body) const {
    return state_->bodies[state_->BodySlot(body, "PhysicsWorld::UserData")].userData;
}

void PhysicsWorld::SetUserData(BodyId body, std::uint64_t userData) {
    state_->bodies[state_->BodySlot(body, "PhysicsWorld::SetUserData")].userData = userData;
}

// ---- colliders ----------------------------------------------------------------------------------------

ColliderId PhysicsWorld::CreateCollider(const ColliderDesc& desc, BodyId body) {
    // A none handle means a collider without a body, whose pose is then a world pose. Any other
    // handle has to resolve, so a stale body is reported rather than quietly producing a static
    // collider.
    std::uint32_t b = body.IsNone() ? kNone : state_->BodySlot(body, "PhysicsWorld::CreateCollider");
    return state_->ColliderHandle(state_->AddCollider(desc, b, kNone));
}

ColliderId PhysicsWorld::CreateCollider(const ColliderDesc& desc, ControllerId controller) {
    // There is no shortcut for a none handle here: it goes through the same check as any other
    // controller handle.
    std::uint32_t c = state_->ControllerSlot(controller, "PhysicsWorld::CreateCollider");
    return state_->ColliderHandle(state_->AddCollider(desc, kNone, c));
}

namespace {
// A controller's capsule is managed through the controller.
std::uint32_t PlainCollider(detail::WorldState& w, ColliderId id, const char* where) {
    std::uint32_t s = w.ColliderSlot(id, where);
    // Changing the capsule by itself would leave it out of step with its controller's record.
    // SetLayer and the getters accept a capsule, so they call ColliderSlot instead.
    if (w.colliders[s].isCapsule)
        Fail(where, "this collider is a character controller's capsule; use the controller");
    return s;
}
}  // namespace

void PhysicsWorld::RemoveCollider(ColliderId collider) {
    state_->RemoveCollider(PlainCollider(*state_, collider, "PhysicsWorld::RemoveCollider"));
}

bool PhysicsWorld::Contains(ColliderId collider) const {
    return state_->colliders.Alive(collider.index, collider.generation);
}

void PhysicsWorld::SetEnabled(ColliderId collider, bool enabled) {
    auto s = PlainCollider(*state_, collider, "PhysicsWorld::SetEnabled");
    auto& c = state_->colliders[s];
    if (c.enabled == enabled) return;
    c.enabled = enabled;
    // Only disabling drops the remembered pairs; a collider that is just being enabled comes back
    // without any.
    if (!enabled) state_->ForgetPairsOf(s);
    // A solid collider on a body is part of that body's combined shape, so the whole body is
    // rebuilt. A trigger, or a collider without a body, has its own collision object and only that
    // needs seating.
    if (c.body != kNone && !c.trigger)
        state_->RebuildBody(c.body);
    else
        state_->SeatCollider(s);
}

bool PhysicsWorld::IsEnabled(ColliderId collider) const {
    return state_->colliders[state_->ColliderSlot(collider, "PhysicsWorld::IsEnabled")].enabled;
}

void PhysicsWorld::SetTrigger(ColliderId collider, bool trigger) {
    auto s = PlainCollider(*state_, collider, "PhysicsWorld::SetTrigger");
    auto& c = state_->colliders[s];
    if (c.trigger == trigger) return;
    c.trigger = trigger;
    // Pairs are dropped whichever way the flag turns, because those remembered as contacts do not
    // carry over as trigger overlaps, nor the reverse.
    state_->ForgetPairsOf(s);
    // Unlike SetEnabled, this does not look at the trigger flag: the collider is either leaving
    // the body's solid shape or joining it, so the body is rebuilt in both cases.
    if (c.body != kNone)
        state_->RebuildBody(c.body);
    else
        state_->SeatCollider(s);
}

bool PhysicsWorld::IsTrigger(ColliderId collider) const {
    return state_->colliders[state_->ColliderSlot(collider, "PhysicsWorld::IsTrigger")].trigger;
}

void PhysicsWorld::SetLayer(ColliderId collider, int layer) {
    const char* where = "PhysicsWorld::SetLayer";
    auto s = state_->ColliderSlot(collider, where);
    CheckLayer(layer, where);
    auto& c = state_->colliders[s];
    if (c.layer == layer) return;
    c.layer = layer;
    // The controller's settings hold a second copy of the layer. If it were left behind, reading
    // ControllerSettings and passing them back to Configure would bring back the old layer.
    if (c.isCapsule) state_->controllers[c.controller].desc.layer = layer;
    // Its pairs are filtered again at the next step.
    state_->MarkColliderDirty(s);
}

int PhysicsWorld::Layer(ColliderId collider) const {
    return state_->colliders[state_->ColliderSlot(collider, "PhysicsWorld::Layer")].layer;
}

void PhysicsWorld::SetColliderPose(ColliderId collider, const Pose& pose) {
    const char* where = "PhysicsWorld::SetColliderPose";
    auto s = PlainCollider(*state_, collider, where);
    detail::ValidatePose(pose, where);
    auto& c = state_->colliders[s];
    c.pose = {pose.position, pose.rotation.Normalized()};
    if (c.body != kNone && !c.trigger) {
        // A negative childIndex means the collider is not in the body's shape at present, for
        // instance while disabled. The stored pose is then enough, as SetEnabled rebuilds the body
        // later.
        if (c.childIndex >= 0) state_->RebuildBody(c.body);
        return;
    }
    if (c.object) {
        c.object->setWorldTransform(state_->ColliderWorldTransform(s));
        // Bullet's broad phase keeps its own box for each object, so without the update queries
        // before the next step would still look in the old place. An object outside the world has
        // no such box to refresh.
        if (c.inWorld) state_->world->updateSingleAabb(c.object.get());
    }
}

Pose PhysicsWorld::ColliderPose(ColliderId collider) const {
    return state_->colliders[state_->ColliderSlot(collider, "PhysicsWorld::ColliderPose")].pose;
}

Pose PhysicsWorld::ColliderWorldPose(ColliderId collider) const {
    auto s = state_->ColliderSlot(collider, "PhysicsWorld::ColliderWorldPose");
    // The world transform includes the offset built into the shape, and multiplying by its inverse
    // takes that out again. With an offset of (0, 1, 0) and no rotation, a shape at (5, 1, 0)
    // gives a collider pose at (5, 0, 0).
    return detail::PoseFromBt(state_->ColliderWorldTransform(s) *
                              state_->colliders[s].built.offset.inverse());
}

BodyId PhysicsWorld::ColliderBody(ColliderId collider) const {
    return state_->BodyHandle(
        state_->colliders[state_->ColliderSlot(collider, "PhysicsWorld::ColliderBody")].body);
}

ControllerId PhysicsWorld::ColliderController(ColliderId collider) const {
    return state_->ControllerHandle(
        state_->colliders[state_->ColliderSlot(collider, "PhysicsWorld::ColliderController")].controller);
}

ColliderShape PhysicsWorld::Shape(ColliderId collider) const {
    return state_->colliders[state_->ColliderSlot(collider, "PhysicsWorld::Shape")].geometry.shape;
}

Bounds PhysicsWorld::WorldBounds(ColliderId collider) const {
    auto s = state_->ColliderSlot(collider, "PhysicsWorld::WorldBounds");
    btVector3 mn, mx;
    // Worked out from the current transform rather than read from the broad phase, so the collider
    // need not be in the world. Bullet's boxes include the collision margin and can be slightly
    // larger than the shape.
    state_->colliders[s].built.shape->getAabb(state_->ColliderWorldTransform(s), mn, mx);
    return Bounds::FromMinMax(FromBt(mn), FromBt(mx));
}

Vec3 PhysicsWorld::NearestPointOnBounds(ColliderId collider, Vec3 point) const {
    detail::ValidateVec(point, "point", "PhysicsWorld::NearestPointOnBounds");
    return WorldBounds(collider).ClosestPoint(point);
}

Vec3 PhysicsWorld::ClosestPoint(ColliderId collider, Vec3 point) const {
    auto s = state_->ColliderSlot(collider, "PhysicsWorld::ClosestPoint");
    detail::ValidateVec(point, "point", "PhysicsWorld::ClosestPoint");
    const auto& c = state_->colliders[s];
    // The triangles are not searched: for a mesh the answer is a point of its bounding box, which
    // may lie off the surface.
    if (c.geometry.shape == ColliderShape::TriangleMesh) return NearestPointOnBounds(collider, point);
    btTransform t = state_->ColliderWorldTransform(s);
    // The search runs in the shape's own frame, so the point is taken there first and the result
    // is brought back to world space.
    Vec3 local = FromBt(t.invXform(ToBt(point)));
    return FromBt(t * ToBt(detail::ClosestPointLocal(c.geometry, *c.built.shape, local)));
}

void PhysicsWorld::CollidersUserData(BodyId body, std::vector<std::uint64_t>& out) const {
    const auto& b = state_->bodies[state_->BodySlot(body, "PhysicsWorld::CollidersUserData")];
    // Appends without clearing, so a caller that reuses the vector has to empty it first.
    for (std::uint32_t c : b.colliders) out.push_back(state_->colliders[c].userData);
}

std::uint64_t PhysicsWorld::UserData(ColliderId collider) const {
    return state_->colliders[state_->ColliderSlot(collider, "PhysicsWorld::UserData")].userData;
}

void PhysicsWorld::SetUserData(ColliderId collider, std::uint64_t userData) {
    state_->colliders[state_->ColliderSlot(collider, "PhysicsWorld::SetUserData")].userData = userData;
}

// ---- controllers --------------------------------------------------------------------------------------

ControllerId PhysicsWorld::CreateController(const ControllerDesc& desc) {
    return state_->ControllerHandle(state_->AddController(desc));
}

void PhysicsWorld::RemoveController(ControllerId controller) {
    state_->RemoveController(state_->ControllerSlot(controller, "PhysicsWorld::RemoveController"));
}

bool PhysicsWorld::Contains(ControllerId controller) const {
    return state_->controllers.Alive(controller.index, controller.generation);
}

std::uint32_t PhysicsWorld::Move(ControllerId controller, Vec3 motion) {
    return state_->MoveController(state_->ControllerSlot(controller, "PhysicsWorld::Move"), motion);
}

// The span looks straight into the controller's record, so copy the hits before moving or removing
// that controller.
std::span<const ControllerHit> PhysicsWorld::Hits(ControllerId controller) const {
    return state_->controllers[state_->ControllerSlot(controller, "PhysicsWorld::Hits")].hits;
}

// Does not probe the ground; it only tests the stored flags. Flags of 5 (sides 1 plus below 4)
// count as grounded, flags of 1 do not.
bool PhysicsWorld::IsGrounded(ControllerId controller) const {
    return (state_->controllers[state_->ControllerSlot(controller, "PhysicsWorld::IsGrounded")].flags &
            kCollidedBelow) != 0;
}

std::uint32_t PhysicsWorld::Flags(ControllerId controller) const {
    return state_->controllers[state_->ControllerSlot(controller, "PhysicsWorld::Flags")].flags;
}

Vec3 PhysicsWorld::Position(ControllerId controller) const {
    return state_->controllers[state_->ControllerSlot(controller, "PhysicsWorld::Position")].position;
}

void PhysicsWorld::SetPosition(ControllerId controller, Vec3 position) {
    auto s = state_->ControllerSlot(controller, "PhysicsWorld::SetPosition");
    detail::ValidateVec(position, "position", "PhysicsWorld::SetPosition");
    auto& c = state_->controllers[s];
    c.position = position;
    // Moved together with the position, so that the jump does not look like distance covered since
    // the last step.
    c.lastStepPosition = position;
    state_->PlaceController(s);
}

Vec3 PhysicsWorld::Velocity(ControllerId controller) const {
    return state_->controllers[state_->ControllerSlot(controller, "PhysicsWorld::Velocity")].velocity;
}

void PhysicsWorld::Configure(ControllerId controller, const ControllerDesc& desc) {
    state_->ConfigureController(state_->ControllerSlot(controller, "PhysicsWorld::Configure"), desc);
}

const ControllerDesc& PhysicsWorld::ControllerSettings(ControllerId controller) const {
    auto s = state_->ControllerSlot(controller, "PhysicsWorld::ControllerSettings");
    auto& c = state_->controllers[s];
    // SetPosition writes only the live position, so the copy in the settings is refreshed when
    // they are read. The method can be const because the change happens behind the state pointer.
    // The result refers to the controller's own record, so it must not be kept after removal.
    c.desc.position = c.position;
    return c.desc;
}

void PhysicsWorld::SetEnabled(ControllerId controller, bool enabled) {
    auto s = state_->ControllerSlot(controller, "PhysicsWorld::SetEnabled");
    auto& c = state_->controllers[s];
    if (c.enabled == enabled) return;
    c.enabled = enabled;
    auto& cr = state_->colliders[c.collider];
    // The capsule has its own enabled flag, and the collider version of SetEnabled refuses
    // capsules, so both flags are kept equal here.
    cr.enabled = enabled;
    if (!enabled) state_->ForgetPairsOf(c.collider);
    state_->SeatCollider(c.collider);
}

bool PhysicsWorld::IsEnabled(ControllerId controller) const {
    return state_->controllers[state_->ControllerSlot(controller, "PhysicsWorld::IsEnabled")].enabled;
}

ColliderId PhysicsWorld::ControllerCollider(ControllerId controller) const {
    return state_->ColliderHandle(
        state_->controllers[state_->ControllerSlot(controller, "PhysicsWorld::ControllerCollider")].collider);
}

std::uint64_t PhysicsWorld::UserData(ControllerId controller) const {
    return state_->controllers[state_->ControllerSlot(controller, "PhysicsWorld::UserData")].desc.userData;
}

// ---- step ---------------------------------------------------------------------------------------------

void PhysicsWorld::Step(float dt) {
    // The finite test is needed because NaN <= 0 is false and infinity is positive, so the
    // comparison alone would let both through. A step of zero is refused too.
    if (!std::isfinite(dt) || dt <= 0)
        Fail("PhysicsWorld::Step", "dt " + std::to_string(dt) + " must be positive");
    state_->Step(dt);
}

// This and the next two methods return views, not copies. Read or copy them before the next Step,
// which may refill the lists.
std::span<const ContactEvent> PhysicsWorld::Contacts() const {
    return state_->contacts;
}
std::span<const TriggerEvent> PhysicsWorld::Triggers() const {
    return state_->triggers;
}
std::span<const BodyPose> PhysicsWorld::MovedBodies() const {
    return state_->moved;
}

// ---- queries ------------------------------------------------------------------------------------------

std::optional<RayHit> PhysicsWorld::CastRay(Vec3 origin, Vec3 direction, float maxDistance, LayerMask mask,
                                            QueryTriggers triggers) const {
    return detail::CastRay(*state_, origin, direction, maxDistance, mask, triggers == QueryTriggers::Collide);
}

int PhysicsWorld::CastRayAll(Vec3 origin, Vec3 direction, float maxDistance, std::vector<RayHit>& out,
                             LayerMask mask, QueryTriggers triggers) const {
    return detail::CastRayAll(*state_, origin, direction, maxDistance, out, mask,
                              triggers == QueryTriggers::Collide);
}

std::optional<RayHit> PhysicsWorld::CastSegment(Vec3 start, Vec3 end, LayerMask mask,
                                                QueryTriggers triggers) const {
    detail::ValidateVec(start, "start", "PhysicsWorld::CastSegment");
    detail::ValidateVec(end, "end", "PhysicsWorld::CastSegment");
    Vec3 d = end - start;
    // The direction goes in unnormalised, with the segment's length as the limit so that nothing
    // beyond the end is reported: from (0, 0, 0) to (3, 4, 0) the limit is 5.
    return detail::CastRay(*state_, start, d, d.Length(), mask, triggers == QueryTriggers::Collide);
}

int PhysicsWorld::OverlapSphere(Vec3 center, float radius, std::vector<ColliderId>& out, LayerMask mask,
                                QueryTriggers triggers) const {
    return detail::OverlapSphere(*state_, center, radius, &out, mask, triggers == QueryTriggers::Collide);
}

bool PhysicsWorld::CheckSphere(Vec3 center, float radius, LayerMask mask, QueryTriggers triggers) const {
    // Runs the same test as OverlapSphere, so the two agree on what counts, but passes no output
    // list because only whether the count is above zero matters.
    return detail::OverlapSphere(*state_, center, radius, nullptr, mask, triggers == QueryTriggers::Collide) >
           0;
}

}  // namespace engine
