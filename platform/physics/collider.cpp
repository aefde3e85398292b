/*
 * Ties collider behaviours to their shapes in the physics world. Switching on registers a collider
 * with the current PhysicsModule and switching off unregisters it; between the two, id_ names its
 * shape and the queries go to the world. Outside that time they fall back to simple answers. The
 * Describe overrides apply the object's scale to the authored sizes, so a later change of size
 * needs a Rebuild to reach the world.
 */
#include "platform/physics/collider.hpp"

#include <algorithm>
#include <cmath>

#include "platform/physics/physics_body.hpp"
#include "platform/physics/physics_module.hpp"
#include "platform/scene/scene_object.hpp"

namespace engine {

namespace {
float MaxAbs(float a, float b) {
    return std::max(std::fabs(a), std::fabs(b));
}
}  // namespace

void Collider::Reflect(TypeBuilder<Collider>& t) {
    t.Field("isTrigger", &Collider::isTrigger).Field("center", &Collider::center);
}

void Collider::OnSwitchedOn() {
    if (PhysicsModule* m = PhysicsModule::Current()) m->Register(*this);
}

// Only forgets the handle and links, without removing anything from the world, so the collider
// must be unregistered before this runs.
bool Collider::ResetForReuse() {
    id_ = {};
    body_ = nullptr;
    onController_ = false;
    followsBody_ = false;
    layer_ = -1;
    syncedVersion_ = ~0u;
    return true;
}

void Collider::OnSwitchedOff() {
    if (PhysicsModule* m = PhysicsModule::Current()) m->Unregister(*this);
}

void Collider::Rebuild() {
    PhysicsModule* m = PhysicsModule::Current();
    if (!m) return;
    m->Unregister(*this);
    // A body disabled because its object (or one above) is being switched off takes its colliders
    // along: they are about to be disabled too, so they are not brought back as static ones first.
    for (const SceneObject* o = &Obj(); o; o = o->Parent())
        if (!o->ActiveInTree()) return;
    // Registering anew lets the collider be attached and described from its present state; a
    // disabled one stays out.
    if (IsLive()) m->Register(*this);
}

void Collider::SetTrigger(bool trigger) {
    isTrigger = trigger;
    // A registered shape is switched in place, without a Rebuild; otherwise only the field
    // changes.
    if (PhysicsModule* m = PhysicsModule::Current(); m && id_) m->World().SetTrigger(id_, trigger);
}

PhysicsBody* Collider::AttachedBody() const {
    if (PhysicsBody* b = body_.Get()) return b;
    // With no cached body, the nearest live one wins, starting at the collider's own object. A
    // disabled body is passed over and the search goes on upwards.
    for (SceneObject* p = &Obj(); p; p = p->Parent())
        if (auto* rb = p->GetBehaviour<PhysicsBody>(); rb && rb->IsLive()) return rb;
    return nullptr;
}

Bounds Collider::WorldBounds() const {
    PhysicsModule* m = PhysicsModule::Current();
    if (m && id_) return m->World().WorldBounds(id_);
    // Not in the world: a box of no size at the collider's centre.
    return Bounds(Obj().PointToWorld(center), Vec3::Zero());
}

bool Collider::WorldBounds(Bounds& out) const {
    if (!id_ || !PhysicsModule::Current()) return false;
    out = WorldBounds();
    return true;
}

Vec3 Collider::ClosestPoint(Vec3 point) const {
    PhysicsModule* m = PhysicsModule::Current();
    // Without a shape to ask, the point itself comes back, which a caller cannot tell from a point
    // inside.
    return m && id_ ? m->World().ClosestPoint(id_, point) : point;
}

Vec3 Collider::NearestPointOnBounds(Vec3 point) const {
    PhysicsModule* m = PhysicsModule::Current();
    return m && id_ ? m->World().NearestPointOnBounds(id_, point) : point;
}

ColliderDesc BoxCollider::Describe(Vec3 s) const {
    // Sizes take the absolute scale but the centre keeps its sign: scale (-2, 1, 1) turns size (1,
    // 1, 1) into (2, 1, 1) and centre (1, 0, 0) into (-2, 0, 0).
    Vec3 scaled = Vec3::Scale(size, {std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)});
    return ColliderDesc::Box(scaled, Vec3::Scale(center, s));
}

ColliderDesc SphereCollider::Describe(Vec3 s) const {
    // A sphere cannot stretch, so the largest axis counts: scale (1, 3, 2) makes radius 0.5 into
    // 1.5.
    float k = std::max({std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)});
    return ColliderDesc::Sphere(radius * k, Vec3::Scale(center, s));
}

ColliderDesc CapsuleCollider::Describe(Vec3 s) const {
    int axis = std::clamp(direction, 0, 2);
    float along = std::fabs(s[axis]);
    // The radius follows the larger of the two cross axes. Along y with scale (2, 3, 1), radius
    // 0.5 becomes 1 and height 2 becomes 6.
    float across = axis == 0 ? MaxAbs(s.y, s.z) : (axis == 1 ? MaxAbs(s.x, s.z) : MaxAbs(s.x, s.y));
    return ColliderDesc::Capsule(radius * across, height * along, static_cast<CapsuleAxis>(axis),
                                 Vec3::Scale(center, s));
}

ColliderDesc MeshCollider::Describe(Vec3 s) const {
    std::vector<Vec3> scaled;
    scaled.reserve(vertices.size());
    // The centre is baked into the vertices here, not passed separately as for the other shapes.
    for (Vec3 v : vertices) scaled.push_back(Vec3::Scale(v, s) + Vec3::Scale(center, s));
    if (convex) return ColliderDesc::Convex(std::move(scaled));
    std::vector<uint32_t> idx;
    idx.reserve(indices.size());
    // A negative index becomes 0; cast directly, -1 would be 4294967295.
    for (int32_t i : indices) idx.push_back(static_cast<uint32_t>(std::max(0, i)));
    return ColliderDesc::Mesh(std::move(scaled), std::move(idx));
}

}  // namespace engine
