/*
 * Connects a walking capsule on a scene object to its controller in the physics world. Switching
 * on and off registers and unregisters it with the current PhysicsModule, and the queries answer
 * with neutral values while there is no module or controller. Move is the main path: it pushes an
 * outside position change into the world, moves there, writes the result back to the object, then
 * hands the hits to the object's behaviours, whose handlers may call Move again.
 */
#include "platform/physics/character_controller.hpp"

#include <exception>

#include "platform/core/log.hpp"
#include "platform/physics/physics_body.hpp"
#include "platform/physics/physics_module.hpp"
#include "platform/scene/scene_object.hpp"

namespace engine {

void CharacterController::Reflect(TypeBuilder<CharacterController>& t) {
    t.Field("height", &CharacterController::height, kRangePositive)
        .Field("radius", &CharacterController::radius, kRangePositive)
        .Field("center", &CharacterController::center)
        .Field("stepHeight", &CharacterController::stepHeight)
        .Field("maxSlope", &CharacterController::maxSlope)
        .Field("contactGap", &CharacterController::contactGap);
}

ControllerDesc CharacterController::DescribeController() const {
    ControllerDesc d;
    d.position = Obj().Position();
    // This is the controller's own center, which hides the field of the same name in Collider.
    d.center = center;
    d.height = height;
    d.radius = radius;
    d.stepHeight = stepHeight;
    d.maxSlope = maxSlope;
    d.contactGap = contactGap;
    d.layer = Obj().Layer();
    return d;
}

// The scale is ignored: the capsule keeps its radius and height whatever the object's scale.
ColliderDesc CharacterController::Describe(Vec3) const {
    return ColliderDesc::Capsule(radius, height);
}

void CharacterController::OnSwitchedOn() {
    if (PhysicsModule* m = PhysicsModule::Current()) m->Register(*this);
}

void CharacterController::OnSwitchedOff() {
    if (PhysicsModule* m = PhysicsModule::Current()) m->Unregister(*this);
}

uint32_t CharacterController::Move(Vec3 motion) {
    PhysicsModule* m = PhysicsModule::Current();
    if (!m || !controller_) return kCollidedNone;
    PhysicsWorld& w = m->World();
    // A changed version means something else placed the object since the last Move; without this
    // step the walk would start from the old place.
    if (Obj().TransformVersion() != controllerSyncedVersion_) w.SetPosition(controller_, Obj().Position());
    uint32_t flags = w.Move(controller_, motion);
    Obj().SetPosition(w.Position(controller_));
    // Read after SetPosition, so that the next Move does not take this write for an outside
    // change.
    controllerSyncedVersion_ = Obj().TransformVersion();

    // Copy the hits out first: a handler may move this controller again.
    hits_.clear();
    for (const ControllerHit& h : w.Hits(controller_)) {
        WalkerHit hit;
        hit.controller = this;
        hit.collider = PhysicsModule::Unpack<Collider>(h.userData);
        if (!hit.collider) continue;
        hit.body = hit.collider->AttachedBody();
        hit.other = hit.body ? &hit.body->Obj() : &hit.collider->Obj();
        hit.point = h.point;
        hit.normal = h.normal;
        hit.moveDirection = h.moveDirection;
        hit.moveLength = h.moveLength;
        hits_.push_back(hit);
    }
    if (hits_.empty()) return flags;
    std::vector<WalkerHit> nested;
    // A handler that calls Move re-enters here. If the outer call is halfway through three hits,
    // the inner one fills its own local list and the outer still delivers the rest.
    const bool outermost = !isDelivering_;
    std::vector<WalkerHit>& hits = outermost ? delivering_ : nested;
    hits.assign(hits_.begin(), hits_.end());
    isDelivering_ = true;
    Ref<SceneObject> self(&Obj());
    for (const WalkerHit& hit : hits) {
        SceneObject* o = self.Get();
        if (!o) break;
        // The count is read again at each step because a handler may add or remove behaviours.
        for (size_t i = 0; i < o->BehaviourCount(); ++i) {
            Behaviour* b = o->BehaviourAt(i);
            if (!b->HasHook(kHookWalkerHit)) continue;
            try {
                b->OnWalkerHit(hit);
            } catch (const std::exception& e) {
                Log::Error("Exception in " + b->Type().name + ".OnWalkerHit on '" + o->Name() +
                           "': " + e.what());
            }
            // The handler may have destroyed the object; this leaves the inner loop, and the null
            // check above ends the outer one.
            if (!self) break;
        }
    }
    // A nested call leaves the flag set, as the outer delivery is still running.
    if (outermost && self) isDelivering_ = false;
    return flags;
}

bool CharacterController::IsGrounded() const {
    PhysicsModule* m = PhysicsModule::Current();
    return m && controller_ && m->World().IsGrounded(controller_);
}

Vec3 CharacterController::Velocity() const {
    PhysicsModule* m = PhysicsModule::Current();
    return m && controller_ ? m->World().Velocity(controller_) : Vec3{};
}

}  // namespace engine
