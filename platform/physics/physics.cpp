#include "platform/physics/physics.hpp"

#include "platform/physics/collider.hpp"
#include "platform/physics/physics_module.hpp"

namespace engine {

namespace {
std::optional<PhysicsHit> Convert(const std::optional<RaycastHit>& h) {
    if (!h) return std::nullopt;
    Collider* c = PhysicsModule::Unpack<Collider>(h->userData);
    if (!c) return std::nullopt;
    return PhysicsHit{c, c->AttachedRigidbody(), h->point, h->normal, h->distance};
}
}  // namespace

std::optional<PhysicsHit> Physics::Raycast(Vec3 origin, Vec3 direction, float maxDistance, LayerMask mask) {
    PhysicsModule* m = PhysicsModule::Current();
    if (!m) return std::nullopt;
    m->SyncTransforms();
    return Convert(m->World().Raycast(origin, direction, maxDistance, mask));
}

std::optional<PhysicsHit> Physics::Linecast(Vec3 start, Vec3 end, LayerMask mask) {
    PhysicsModule* m = PhysicsModule::Current();
    if (!m) return std::nullopt;
    m->SyncTransforms();
    return Convert(m->World().Linecast(start, end, mask));
}

std::vector<Collider*> Physics::OverlapSphere(Vec3 center, float radius, LayerMask mask) {
    std::vector<Collider*> out;
    PhysicsModule* m = PhysicsModule::Current();
    if (!m) return out;
    m->SyncTransforms();
    std::vector<ColliderId> ids;
    m->World().OverlapSphere(center, radius, ids, mask);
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
