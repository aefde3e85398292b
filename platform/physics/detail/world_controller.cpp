// Character controllers: a capsule moved by collide-and-slide sweeps, in three parts (up by the step
// offset, across, down again), keeping a skin's width from everything solid it meets.
#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

#include "platform/physics/detail/bullet_math.hpp"
#include "platform/physics/detail/world_state.hpp"

namespace engine::detail {

namespace {

constexpr int kSlideIterations = 4;
constexpr float kMinMove = 1e-5f;
// Glancing hits keep the skin as if met at this steepness (the cosine between the move and the surface),
// so that a graze does not stop the capsule far short along its path.
constexpr float kMinApproach = 0.25f;

enum class Pass { Up, Side, Down };

struct SweepHit {
    std::uint32_t collider = kNone;
    float fraction = 1.0f;
    Vec3 point, normal;
};

// Solid colliders the controller's layer meets, other than its own capsule and what rides on it.
class ControllerSweep final : public btCollisionWorld::ClosestConvexResultCallback {
public:
    ControllerSweep(const WorldState& w, std::uint32_t controller, const btVector3& from, const btVector3& to)
        : ClosestConvexResultCallback(from, to),
          w_(w),
          controller_(controller),
          layer_(w.controllers[controller].desc.layer),
          meets_(w.matrix.Row(layer_)) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const PairRole* role = w_.RoleOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
        return role && !role->trigger && (role->layers & meets_) &&
               role->owner != (controller_ | kControllerOwner);
    }

    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
        int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        std::uint32_t c = w_.ResolveCollider(r.m_hitCollisionObject, child);
        if (c == kNone) return m_closestHitFraction;
        const ColliderRec& cr = w_.colliders[c];
        if (!cr.enabled || cr.trigger || !w_.matrix.Get(layer_, cr.layer)) return m_closestHitFraction;
        collider = c;
        return ClosestConvexResultCallback::addSingleResult(r, normalInWorldSpace);
    }

    std::uint32_t collider = kNone;

private:
    const WorldState& w_;
    std::uint32_t controller_;
    int layer_;
    LayerMask meets_;
};

// Sums how far the capsule must move to leave whatever solid it overlaps.
class Penetrations final : public btCollisionWorld::ContactResultCallback {
public:
    Penetrations(const WorldState& w, std::uint32_t controller, const btCollisionObject* probe)
        : w_(w),
          controller_(controller),
          probe_(probe),
          layer_(w.controllers[controller].desc.layer),
          meets_(w.matrix.Row(layer_)) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const PairRole* role = w_.RoleOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
        return role && !role->trigger && (role->layers & meets_) &&
               role->owner != (controller_ | kControllerOwner);
    }

    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                             const btCollisionObjectWrapper* w1, int, int index1) override {
        float depth = -cp.getDistance();
        if (depth <= 1e-4f) return 0;
        bool probeIs0 = w0->getCollisionObject() == probe_;
        const btCollisionObject* other = probeIs0 ? w1->getCollisionObject() : w0->getCollisionObject();
        std::uint32_t c = w_.ResolveCollider(other, probeIs0 ? index1 : index0);
        if (c == kNone) return 0;
        const ColliderRec& cr = w_.colliders[c];
        if (!cr.enabled || cr.trigger || !w_.matrix.Get(layer_, cr.layer)) return 0;
        // The normal points from body 1 to body 0.
        btVector3 n = probeIs0 ? cp.m_normalWorldOnB : -cp.m_normalWorldOnB;
        btVector3 push = n * depth;
        for (int k = 0; k < 3; ++k) {
            most[k] = std::max(most[k], push[k]);
            least[k] = std::min(least[k], push[k]);
        }
        return 0;
    }

    btVector3 most{0, 0, 0}, least{0, 0, 0};

private:
    const WorldState& w_;
    std::uint32_t controller_;
    const btCollisionObject* probe_;
    int layer_;
    LayerMask meets_;
};

class Mover {
public:
    Mover(WorldState& w, std::uint32_t slot) : w_(w), slot_(slot), c_(w.controllers[slot]) {}

    std::uint32_t Move(Vec3 motion) {
        centre_ = c_.position + c_.desc.center;
        Recover();
        footStart_ = centre_.y - std::max(c_.desc.height * 0.5f, c_.desc.radius);
        Vec3 start = centre_;
        if (!Passes(motion, true)) {
            // The step-up landed on something taller than the step offset: walk without stepping.
            centre_ = start;
            Passes(motion, false);
        }
        c_.position = centre_ - c_.desc.center;
        return c_.flags;
    }

private:
    // Up, across, down. Returns false when a step-up came down on something above the step offset.
    bool Passes(Vec3 motion, bool step) {
        c_.hits.clear();
        c_.flags = 0;
        landing_.reset();
        Vec3 side{motion.x, 0, motion.z};
        float rise = std::max(motion.y, 0.0f);
        float fall = std::max(-motion.y, 0.0f);
        bool across = side.SqrLength() > kMinMove * kMinMove;
        float stepUp = step && across ? c_.desc.stepHeight : 0.0f;
        float lifted = 0;
        if (rise + stepUp > kMinMove) lifted = Slide(Vec3::Up() * (rise + stepUp), Pass::Up);
        float stepLift = std::max(0.0f, lifted - rise);
        if (across) Slide(side, Pass::Side);
        if (fall + stepLift > kMinMove) Slide(Vec3::Down() * (fall + stepLift), Pass::Down);
        return !(stepLift > 0 && landing_ && *landing_ > footStart_ + c_.desc.stepHeight + 1e-3f);
    }

    bool Sweep(Vec3 delta, SweepHit& hit) {
        btVector3 from = ToBt(centre_), to = ToBt(centre_ + delta);
        ControllerSweep cb(w_, slot_, from, to);
        w_.world->convexSweepTest(c_.sweepShape.get(), btTransform(btQuaternion::getIdentity(), from),
                                  btTransform(btQuaternion::getIdentity(), to), cb, 0);
        if (!cb.hasHit() || cb.collider == kNone) return false;
        hit.collider = cb.collider;
        hit.fraction = cb.m_closestHitFraction;
        hit.point = FromBt(cb.m_hitPointWorld);
        hit.normal = FromBt(cb.m_hitNormalWorld).Normalized();
        if (Vec3::Dot(hit.normal, delta) > 0) hit.normal = -hit.normal;
        return true;
    }

    bool Walkable(Vec3 n) const { return n.y >= std::cos(c_.desc.maxSlope * kDeg2Rad) - 1e-4f; }

    // Moves along `delta`, sliding over what it meets; returns the distance covered. Each sweep reaches
    // past the end of the move by as much as the skin can need: the capsule rests a skin away from what it
    // stands on or leans against, so a sweep of the bare move would end in that gap without meeting
    // anything whenever the move is shorter than the skin, and a walk (stepped up, then down by the same
    // amount plus a small fall) would miss the very floor it stands on.
    float Slide(Vec3 delta, Pass pass) {
        const float skin = c_.desc.contactGap;
        Vec3 passDir = delta.Normalized();
        Vec3 remaining = delta;
        float covered = 0;
        for (int i = 0; i < kSlideIterations; ++i) {
            float len = remaining.Length();
            if (len < kMinMove) break;
            Vec3 dir = remaining / len;
            SweepHit hit;
            // Far enough for the skin to touch a surface met at the shallowest counted approach.
            float reach = len + skin / kMinApproach;
            bool met = Sweep(dir * reach, hit);
            float approach = met ? std::max(-Vec3::Dot(dir, hit.normal), kMinApproach) : 1.0f;
            // Where the skin touches what was met; past the end of the move means it stays out of reach.
            float stop = met ? hit.fraction * reach - skin / approach : len;
            if (stop >= len) {
                centre_ += remaining;
                covered += len;
                break;
            }
            float travel = std::max(0.0f, stop);
            centre_ += dir * travel;
            covered += travel;
            Record(hit, passDir, covered, pass);

            if (pass == Pass::Down) {
                landing_ = hit.point.y;
                // Ground inside the skin (a capsule placed touching it): rise back out to the skin's width,
                // so that standing and walking keep the same height.
                if (stop < 0 && hit.normal.y > 0.05f) Rise(-stop);
            }
            Vec3 n = hit.normal;
            // Up and down stop at what they meet: the character neither scrapes along ceilings nor slides
            // off ledge corners and steep ground on its own.
            if (pass != Pass::Side) break;
            // Steep ground and walls block sideways without lifting the capsule onto them; so does
            // anything met above the step offset, however it slopes (the rounded edge of a tall ledge).
            bool tooHigh = hit.point.y > footStart_ + c_.desc.stepHeight + 1e-3f;
            if (!Walkable(n) || tooHigh) {
                Vec3 flat{n.x, 0, n.z};
                if (flat.SqrLength() > 1e-8f) n = flat.Normalized();
            }
            Vec3 rest = dir * (len - travel);
            float into = Vec3::Dot(rest, n);
            if (into < 0) rest -= n * into;
            // Never turn the move back on itself.
            if (Vec3::Dot(rest, passDir) < 0 && pass == Pass::Side) break;
            remaining = rest;
        }
        return covered;
    }

    // Lifts the capsule by up to `height`, stopping a skin short of anything overhead.
    void Rise(float height) {
        SweepHit hit;
        float reach = height + c_.desc.contactGap;
        float room = Sweep(Vec3::Up() * reach, hit) ? hit.fraction * reach - c_.desc.contactGap : height;
        centre_.y += std::clamp(room, 0.0f, height);
    }

    void Record(const SweepHit& hit, Vec3 passDir, float covered, Pass pass) {
        switch (pass) {
            case Pass::Up:
                c_.flags |= kCollidedAbove;
                break;
            case Pass::Side:
                c_.flags |= kCollidedSides;
                break;
            case Pass::Down:
                c_.flags |= hit.normal.y > 0.05f ? kCollidedBelow : kCollidedSides;
                break;
        }
        ColliderId id = w_.ColliderHandle(hit.collider);
        for (const ControllerHit& h : c_.hits)
            if (h.collider == id) return;
        const ColliderRec& cr = w_.colliders[hit.collider];
        ControllerHit h;
        h.collider = id;
        h.body = w_.BodyHandle(cr.body);
        h.controller = w_.ControllerHandle(cr.controller);
        h.userData = cr.userData;
        h.point = hit.point;
        h.normal = hit.normal;
        h.moveDirection = passDir;
        h.moveLength = covered;
        c_.hits.push_back(h);
    }

    // Pushes the capsule out of anything solid it has come to overlap (a body that moved into it).
    void Recover() {
        for (int i = 0; i < 3; ++i) {
            c_.probe->setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(centre_)));
            Penetrations cb(w_, slot_, c_.probe.get());
            w_.world->contactTest(c_.probe.get(), cb);
            btVector3 push = cb.most + cb.least;
            if (push.length2() < 1e-8f) break;
            centre_ += FromBt(push);
        }
    }

    WorldState& w_;
    std::uint32_t slot_;
    ControllerRec& c_;
    Vec3 centre_;
    float footStart_ = 0;           // lowest point of the capsule when the move began
    std::optional<float> landing_;  // height where the down pass met the ground
};

void ValidateController(const ControllerDesc& d, const char* where) {
    ValidateVec(d.position, "position", where);
    ValidateVec(d.center, "center", where);
    ValidateFloat(d.height, "height", where);
    ValidateFloat(d.radius, "radius", where);
    ValidateFloat(d.stepHeight, "step offset", where);
    ValidateFloat(d.maxSlope, "slope limit", where);
    ValidateFloat(d.contactGap, "skin width", where);
    ValidateFloat(d.minMove, "min move distance", where);
    CheckLayer(d.layer, where);
    auto fail = [where](const std::string& what) { throw PhysicsError(std::string(where) + ": " + what); };
    if (d.radius <= 0) fail("radius " + std::to_string(d.radius) + " must be positive");
    if (d.height < 0) fail("height " + std::to_string(d.height) + " must not be negative");
    if (d.contactGap < 0) fail("skin width " + std::to_string(d.contactGap) + " must not be negative");
    if (d.stepHeight < 0) fail("step offset " + std::to_string(d.stepHeight) + " must not be negative");
    if (d.maxSlope < 0 || d.maxSlope > 180)
        fail("slope limit " + std::to_string(d.maxSlope) + " is outside 0..180");
    if (d.minMove < 0) fail("min move distance must not be negative");
}

// The capsule other objects see: the true capsule grown by the skin, so that bodies resting against the
// controller (kept a skin's width away by its moves) still touch it.
ColliderDesc OuterCapsule(const ControllerDesc& d) {
    ColliderDesc g;
    g.shape = ColliderShape::Controller;
    g.radius = d.radius + d.contactGap;
    g.height = std::max(d.height, 2 * d.radius) + 2 * d.contactGap;
    g.axis = CapsuleAxis::Y;
    g.center = d.center;
    g.layer = d.layer;
    g.userData = d.userData;
    return g;
}

}  // namespace

std::uint32_t WorldState::AddController(const ControllerDesc& d) {
    ValidateController(d, "PhysicsWorld::CreateController");
    ControllerRec rec;
    rec.desc = d;
    rec.position = rec.lastStepPosition = d.position;
    rec.hits.reserve(8);
    std::uint32_t slot = controllers.Insert(std::move(rec));

    ColliderDesc g = OuterCapsule(d);
    ColliderRec cr;
    cr.built = BuildShape(g, "PhysicsWorld::CreateController");
    cr.geometry = g;
    cr.controller = slot;
    cr.isCapsule = true;
    cr.layer = d.layer;
    cr.userData = d.userData;
    std::uint32_t collider = colliders.Insert(std::move(cr));
    ControllerRec& c = controllers[slot];
    c.collider = collider;
    c.riders.push_back(collider);
    ConfigureController(slot, d);
    return slot;
}

void WorldState::ConfigureController(std::uint32_t slot, const ControllerDesc& d) {
    ValidateController(d, "PhysicsWorld::Configure");
    ControllerRec& c = controllers[slot];
    bool layerChanged = c.desc.layer != d.layer;
    c.desc = d;
    float straight = std::max(0.0f, d.height - 2 * d.radius);
    c.sweepShape = std::make_unique<btCapsuleShape>(d.radius, straight);
    if (!c.probe) c.probe = std::make_unique<btCollisionObject>();
    c.probe->setCollisionShape(c.sweepShape.get());

    ColliderRec& cr = colliders[c.collider];
    ColliderDesc g = OuterCapsule(d);
    bool wasIn = cr.inWorld;
    if (wasIn) RemoveObject(cr.object.get());
    cr.inWorld = false;
    cr.object.reset();
    cr.built = BuildShape(g, "PhysicsWorld::Configure");
    cr.geometry = g;
    cr.layer = d.layer;
    cr.userData = d.userData;
    cr.enabled = c.enabled;
    c.position = d.position;
    c.lastStepPosition = d.position;
    SeatCollider(c.collider);
    if (layerChanged) pairsDirty = true;
    PlaceController(slot);
}

void WorldState::RemoveController(std::uint32_t slot) {
    ControllerRec& c = controllers[slot];
    // Colliders riding on the controller become static where they stand.
    for (std::uint32_t s : c.riders) {
        if (s == c.collider) continue;
        ColliderRec& cr = colliders[s];
        btTransform t = ColliderWorldTransform(s) * cr.built.offset.inverse();
        cr.pose = PoseFromBt(t);
        cr.controller = kNone;
        SeatCollider(s);
    }
    ForgetPairsOf(c.collider);
    ColliderRec& cr = colliders[c.collider];
    if (cr.inWorld) RemoveObject(cr.object.get());
    colliders.Erase(c.collider);
    controllers.Erase(slot);
}

void WorldState::PlaceController(std::uint32_t slot) {
    for (std::uint32_t s : controllers[slot].riders) {
        ColliderRec& cr = colliders[s];
        if (!cr.object) continue;
        cr.object->setWorldTransform(ColliderWorldTransform(s));
        if (cr.inWorld) world->updateSingleAabb(cr.object.get());
    }
}

std::uint32_t WorldState::MoveController(std::uint32_t slot, Vec3 motion) {
    ValidateVec(motion, "motion", "PhysicsWorld::Move");
    ControllerRec& c = controllers[slot];
    if (!c.enabled) return 0;
    if (motion.Length() < c.desc.minMove) return c.flags;
    if (AnyStowed()) {
        // The capsule's sweeps and overlap checks must meet whatever rests on its way.
        const Vec3 start = c.position + c.desc.center, end = start + motion;
        const float side = c.desc.radius + c.desc.contactGap;
        const float up = 0.5f * c.desc.height + c.desc.contactGap + c.desc.stepHeight;
        btVector3 lo = ToBt(start), hi = ToBt(start);
        lo.setMin(ToBt(end));
        hi.setMax(ToBt(end));
        UnstowWithin(lo - btVector3(side, up, side), hi + btVector3(side, up, side),
                     colliders.SideOf(c.collider).meets);
    }
    std::uint32_t flags = Mover(*this, slot).Move(motion);
    PlaceController(slot);
    return flags;
}

}  // namespace engine::detail
