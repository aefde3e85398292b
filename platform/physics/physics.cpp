/*
 * Answers scene queries by asking the current physics module's world and turning what it reports
 * back into colliders through their user data. Each query syncs moved transforms into the world
 * first, then asks. With no current module, a query finds nothing.
 */
#include "platform/physics/physics.hpp"

#include "platform/physics/collider.hpp"
#include "platform/physics/physics_module.hpp"

namespace engine {

namespace {
std::optional<PhysicsHit> Convert(const std::optional<RayHit>& h) {
    if (!h) return std::nullopt;
    Collider* c = PhysicsModule::Unpack<Collider>(h->userData);
    // User data that yields no collider makes the whole query a miss; no farther hit is tried.
    if (!c) return std::nullopt;
    return PhysicsHit{c, c->AttachedBody(), h->point, h->normal, h->distance};
}
}  // namespace

std::optional<PhysicsHit> Physics::CastRay(Vec3 origin, Vec3 direction, float maxDistance, LayerMask mask) {
    PhysicsModule* m = PhysicsModule::Current();
    if (!m) return std::nullopt;
    m->SyncTransforms();
    return Convert(m->World().CastRay(origin, direction, maxDistance, mask));
}

std::optional<PhysicsHit> Physics::CastSegment(Vec3 start, Vec3 end, LayerMask mask) {
    PhysicsModule* m = PhysicsModule::Current();
    if (!m) return std::nullopt;
    m->SyncTransforms();
    return Convert(m->World().CastSegment(start, end, mask));
}

std::vector<Collider*> Physics::OverlapSphere(Vec3 center, float radius, LayerMask mask) {
    std::vector<Collider*> out;
    PhysicsModule* m = PhysicsModule::Current();
    if (!m) return out;
    m->SyncTransforms();
    std::vector<ColliderId> ids;
    m->World().OverlapSphere(center, radius, ids, mask);
    // Ids whose user data yields no collider are dropped, so the result can be shorter than ids.
    // The world's order is kept.
    for (ColliderId id : ids)
        if (Collider* c = PhysicsModule::Unpack<Collider>(m->World().UserData(id))) out.push_back(c);
    return out;
}

bool Physics::CheckSphere(Vec3 center, float radius, LayerMask mask) {
    PhysicsModule* m = PhysicsModule::Current();
    if (!m) return false;
    m->SyncTransforms();
    return m->World().CheckSphere(center, radius, mask);
}

}  // namespace engine
