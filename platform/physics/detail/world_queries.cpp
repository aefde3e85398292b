// Ray casts, sphere overlaps and closest points against the current poses.
#include <algorithm>
#include <cmath>
#include <optional>

#include "platform/physics/detail/bullet_math.hpp"
#include "platform/physics/detail/world_queries.hpp"

namespace engine::detail {

namespace {

// Longer requests are clipped to this length, so an infinite maxDistance still gives a finite end
// point. A collider 12000 away is not reported, whatever distance was asked for.
constexpr float kMaxRayDistance = 10000.0f;

// Point and distance both come from `fraction`, the share of the segment from..to at which the hit
// lies: on a segment 200 long, a fraction of 0.25 gives a distance of 50. `c` must be a live
// collider slot.
RayHit MakeHit(const WorldState& w, std::uint32_t c, const btVector3& from, const btVector3& to,
               float fraction, const btVector3& normal) {
    const ColliderRec& cr = w.colliders[c];
    RayHit h;
    h.collider = w.ColliderHandle(c);
    h.body = w.BodyHandle(cr.body);
    h.controller = w.ControllerHandle(cr.controller);
    h.userData = cr.userData;
    h.point = FromBt(from.lerp(to, fraction));
    // A normal of nearly no length is passed on as it is, since normalizing would divide by that
    // length.
    h.normal = FromBt(normal.fuzzyZero() ? normal : normal.normalized());
    h.distance = (to - from).length() * fraction;
    return h;
}

// The nearest accepted collider on a ray.
class NearestRay final : public btCollisionWorld::ClosestRayResultCallback {
public:
    NearestRay(const WorldState& w, const btVector3& from, const btVector3& to, LayerMask mask, bool triggers)
        : ClosestRayResultCallback(from, to), w_(w), mask_(mask), triggers_(triggers) {}

    // This is a coarse test on the entire object. A body's role carries the layers of all its
    // solid children together, so a body may pass here for one child while the ray meets another;
    // addSingleResult therefore checks the collider it really hit.
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return w_.QueryMayAccept(static_cast<const btCollisionObject*>(proxy->m_clientObject), mask_,
                                 triggers_);
    }

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        // For a compound this index names the child that was hit. With -1, ResolveCollider can
        // still name a body's collider if the body has just one.
        int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        std::uint32_t c = w_.ResolveCollider(r.m_collisionObject, child);
        // Handing back the current fraction leaves the ray as long as it was, so a refused
        // collider does not hide an accepted one behind it.
        if (c == kNone || !w_.QueryAccepts(c, mask_, triggers_)) return m_closestHitFraction;
        // The base class remembers only the library's object, which may hold several colliders, so
        // the slot is noted here. Bullet reports a hit only if it is nearer than the closest so
        // far, so the last slot noted is the nearest.
        collider = c;
        return ClosestRayResultCallback::addSingleResult(r, normalInWorldSpace);
    }

    std::uint32_t collider = kNone;

private:
    const WorldState& w_;
    LayerMask mask_;
    bool triggers_;
};

// Every accepted collider on a ray, nearest hit of each.
class EveryRay final : public btCollisionWorld::RayResultCallback {
public:
    EveryRay(const WorldState& w, const btVector3& from, const btVector3& to, LayerMask mask, bool triggers,
             std::vector<RayHit>& out)
        : w_(w), from_(from), to_(to), mask_(mask), triggers_(triggers), out_(out) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return w_.QueryMayAccept(static_cast<const btCollisionObject*>(proxy->m_clientObject), mask_,
                                 triggers_);
    }

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        std::uint32_t c = w_.ResolveCollider(r.m_collisionObject, child);
        if (c == kNone || !w_.QueryAccepts(c, mask_, triggers_)) return m_closestHitFraction;
        // A local normal needs only the object's rotation: it is a direction, so the position must
        // not be added.
        btVector3 n = normalInWorldSpace
                          ? r.m_hitNormalLocal
                          : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        RayHit hit = MakeHit(w_, c, from_, to_, r.m_hitFraction, n);
        ColliderId id = hit.collider;
        // One collider can be hit more than once, as when a ray crosses several triangles of a
        // mesh. Its entry is found by handle and replaced only by a nearer hit.
        auto same =
            std::find_if(out_.begin(), out_.end(), [id](const RayHit& h) { return h.collider == id; });
        if (same == out_.end())
            out_.push_back(hit);
        else if (hit.distance < same->distance)
            *same = hit;
        m_collisionObject = r.m_collisionObject;
        // Keep the whole ray open.
        return m_closestHitFraction;
    }

private:
    const WorldState& w_;
    btVector3 from_, to_;
    LayerMask mask_;
    bool triggers_;
    std::vector<RayHit>& out_;
};

// Colliders overlapping a probe object.
class Overlaps final : public btCollisionWorld::ContactResultCallback {
public:
    Overlaps(const WorldState& w, const btCollisionObject* probe, LayerMask mask, bool triggers,
             std::vector<ColliderId>* out)
        : w_(w), probe_(probe), mask_(mask), triggers_(triggers), out_(out) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return w_.QueryMayAccept(static_cast<const btCollisionObject*>(proxy->m_clientObject), mask_,
                                 triggers_);
    }

    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                             const btCollisionObjectWrapper* w1, int, int index1) override {
        // Positive distance means a gap between the surfaces; exact touching, at zero, counts as
        // overlap.
        if (cp.getDistance() > 0) return 0;
        // Bullet may pass the probe on either side. If it is side 0, the collider found is on side
        // 1 and `index1` names its child; otherwise the reverse.
        bool probeIs0 = w0->getCollisionObject() == probe_;
        const btCollisionObject* other = probeIs0 ? w1->getCollisionObject() : w0->getCollisionObject();
        std::uint32_t c = w_.ResolveCollider(other, probeIs0 ? index1 : index0);
        if (c == kNone || !w_.QueryAccepts(c, mask_, triggers_)) return 0;
        ++found;
        if (out_) {
            ColliderId id = w_.ColliderHandle(c);
            // Several contact points can belong to one collider, so its handle is added only the
            // first time.
            if (std::find(out_->begin(), out_->end(), id) == out_->end()) out_->push_back(id);
        }
        return 0;
    }

    int found = 0;

private:
    const WorldState& w_;
    const btCollisionObject* probe_;
    LayerMask mask_;
    bool triggers_;
    std::vector<ColliderId>* out_;
};

// Returns false for a ray that can meet nothing (no direction, or no length). `from` and `to` are
// then left unset, so callers must return before using them.
bool RayEnds(Vec3 origin, Vec3 direction, float maxDistance, const char* where, btVector3& from,
             btVector3& to) {
    ValidateVec(origin, "origin", where);
    ValidateVec(direction, "direction", where);
    // Only NaN is refused here; infinity passes and is clipped below.
    if (std::isnan(maxDistance)) throw PhysicsError(std::string(where) + ": maxDistance is not a number");
    // The direction need not be of unit length: (0, 0, 5) with a maxDistance of 3 ends 3 along z,
    // not 15.
    Vec3 dir = direction.Normalized();
    if (dir.SqrLength() == 0 || maxDistance <= 0) return false;
    float dist = std::min(maxDistance, kMaxRayDistance);
    from = ToBt(origin);
    to = ToBt(origin + dir * dist);
    return true;
}

// Sorts the two ends into box corners axis by axis: (5, 0, 0) and (-5, 2, 0) give (-5, 0, 0) and
// (5, 2, 0). Around a slanted ray the box is much roomier than the ray, so bodies the ray misses
// may be brought back too.
void UnstowAlong(WorldState& w, const btVector3& from, const btVector3& to, LayerMask mask) {
    if (!w.AnyStowed()) return;
    btVector3 lo = from, hi = from;
    lo.setMin(to);
    hi.setMax(to);
    w.UnstowWithin(lo, hi, mask);
}

}  // namespace

std::optional<RayHit> CastRay(WorldState& w, Vec3 origin, Vec3 direction, float maxDistance, LayerMask mask,
                              bool triggers) {
    btVector3 from, to;
    if (!RayEnds(origin, direction, maxDistance, "PhysicsWorld::CastRay", from, to)) return std::nullopt;
    // This has to come before rayTest, or the ray would run without the bodies it brings back. It
    // is also why a query takes a world it may change.
    UnstowAlong(w, from, to, mask);
    NearestRay cb(w, from, to, mask, triggers);
    w.world->rayTest(from, to, cb);
    if (!cb.hasHit() || cb.collider == kNone) return std::nullopt;
    return MakeHit(w, cb.collider, from, to, cb.m_closestHitFraction, cb.m_hitNormalWorld);
}

int CastRayAll(WorldState& w, Vec3 origin, Vec3 direction, float maxDistance, std::vector<RayHit>& out,
               LayerMask mask, bool triggers) {
    // Cleared before the ray is checked, so a ray that can meet nothing leaves an empty list and
    // not the last call's hits.
    out.clear();
    btVector3 from, to;
    if (!RayEnds(origin, direction, maxDistance, "PhysicsWorld::CastRayAll", from, to)) return 0;
    UnstowAlong(w, from, to, mask);
    EveryRay cb(w, from, to, mask, triggers, out);
    w.world->rayTest(from, to, cb);
    // Bullet reports hits in the order it visits objects, not by distance. Hits at equal distances
    // end up in no particular order.
    std::sort(out.begin(), out.end(),
              [](const RayHit& a, const RayHit& b) { return a.distance < b.distance; });
    return static_cast<int>(out.size());
}

int OverlapSphere(WorldState& w, Vec3 center, float radius, std::vector<ColliderId>* out, LayerMask mask,
                  bool triggers) {
    const char* where = "PhysicsWorld::OverlapSphere";
    ValidateVec(center, "center", where);
    ValidateFloat(radius, "radius", where);
    if (radius < 0)
        throw PhysicsError(std::string(where) + ": radius " + std::to_string(radius) + " is negative");
    // Cleared only after validation, so a call that throws leaves the caller's list as it was.
    if (out) out->clear();
    const btVector3 r(radius, radius, radius);
    UnstowAlong(w, ToBt(center) - r, ToBt(center) + r, mask);
    // A radius of zero is allowed and acts as a tiny ball, testing for what lies at a point.
    btSphereShape sphere(std::max(radius, 1e-4f));
    // The probe is never added to the world; contactTest needs only its shape and transform. The
    // sphere is declared first so that it outlives the probe pointing at it.
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(center)));
    Overlaps cb(w, &probe, mask, triggers, out);
    w.world->contactTest(&probe, cb);
    // Without a list the result still tells whether anything overlaps: it is zero just when no
    // contact was accepted.
    return out ? static_cast<int>(out->size()) : cb.found;
}

}  // namespace engine::detail
