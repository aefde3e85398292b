// The fixed step: drag and constant forces, swept bodies, the solver, then the pair reports.
#include <algorithm>

#include "platform/physics/detail/bullet_math.hpp"
#include "platform/physics/detail/world_state.hpp"

namespace engine::detail {

namespace {

// Solid pairs closer than this count as touching (the solver keeps resting bodies about this close).
constexpr float kTouchDistance = 0.01f;
// Triggers report real overlap only.
constexpr float kOverlapDistance = 0.0f;
// A swept body stops this far short of what it hit, so that it starts its next step outside it.
constexpr float kSweepBackoff = 1e-3f;
// Seconds a body stays below the sleeping speeds before it may fall asleep. The library waits two, as
// long as a bullet lives: its rest clock is run faster so that spent bullets and settled debris leave the
// simulation (and the broadphase's moving set) within their lifetime.
constexpr float kRestBeforeSleep = 0.4f;

std::uint64_t PairKey(std::uint32_t a, std::uint32_t b) {
    return (std::uint64_t(a) << 32) | b;
}

// The nearest solid collider along a swept body's path that its layer meets.
class SweepCallback final : public btCollisionWorld::ClosestConvexResultCallback {
public:
    SweepCallback(const WorldState& w, const btVector3& from, const btVector3& to, int layer)
        : ClosestConvexResultCallback(from, to), w_(w), layer_(layer), meets_(w.matrix.Row(layer)) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const PairRole* role = w_.RoleOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
        return role && !role->trigger && (role->layers & meets_);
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
    int layer_;
    LayerMask meets_;
};

}  // namespace

Vec3 WorldState::VelocityOfCollider(std::uint32_t c) const {
    const ColliderRec& cr = colliders[c];
    if (cr.body != kNone) return bodies[cr.body].preStepVelocity;
    if (cr.controller != kNone) return controllers[cr.controller].velocity;
    return {};
}

namespace {
// What the library's step does for a kinematic body it does not let rest, for one it does; a body that
// has not moved since the last step has no speed, without working out a turn that is not there.
void KeepKinematicSpeeds(btRigidBody& rb, float dt) {
    if (!(rb.getWorldTransform() == rb.getInterpolationWorldTransform())) {
        rb.saveKinematicState(dt);
        return;
    }
    rb.setLinearVelocity(btVector3(0, 0, 0));
    rb.setAngularVelocity(btVector3(0, 0, 0));
    rb.setInterpolationLinearVelocity(btVector3(0, 0, 0));
    rb.setInterpolationAngularVelocity(btVector3(0, 0, 0));
}
}  // namespace

void WorldState::Step(float dt) {
    lastDt = dt;
    contacts.clear();
    triggers.clear();
    moved.clear();
    sweptPairs.clear();
    ParkSpares();
    if (pairsDirty) {
        ReseatAll();
        pairsDirty = false;
    } else {
        for (std::uint32_t c : reseat)
            if (colliders.Alive(c)) ReseatCollider(c);
    }
    reseat.clear();

    for (std::uint32_t s = 0; s < bodies.Size(); ++s) {
        if (!bodies.Alive(s)) continue;
        BodyRec& b = bodies[s];
        // A stowed body is passed by without reaching into the library's record of it.
        if (b.stowed) continue;
        btRigidBody& rb = *b.rb;
        b.sweptThisStep = false;
        b.activeAtStepStart = rb.isActive();
        if (b.kinematic) {
            // The velocity the library will derive for this step from the move since the last one.
            b.preStepVelocity = FromBt(
                (rb.getWorldTransform().getOrigin() - rb.getInterpolationWorldTransform().getOrigin()) / dt);
            if (b.restsWhileEmpty) KeepKinematicSpeeds(rb, dt);
        } else {
            btVector3 v = rb.getLinearVelocity();
            b.preStepVelocity = FromBt(v);
            if (rb.isActive() || b.sweeping) {
                if (b.drag > 0) rb.setLinearVelocity(v * (1.0f / (1.0f + b.drag * dt)));
                if (b.angularDrag > 0)
                    rb.setAngularVelocity(rb.getAngularVelocity() * (1.0f / (1.0f + b.angularDrag * dt)));
            }
            // The library counts rest time only while the body stays slow; it was slow in the last step.
            if (rb.getActivationState() == ACTIVE_TAG && rb.getDeactivationTime() > 0)
                rb.setDeactivationTime(rb.getDeactivationTime() +
                                       dt * (gDeactivationTime / kRestBeforeSleep - 1));
            if (b.hasConstantForce) {
                rb.applyCentralForce(ToBt(b.constantForce));
                rb.activate();
            }
        }
        SyncAttachedTriggers(s);
        if (stowedCount > 0) UnstowNearBody(s, dt);
    }
    for (std::uint32_t s = 0; s < controllers.Size(); ++s) {
        if (!controllers.Alive(s)) continue;
        ControllerRec& c = controllers[s];
        c.velocity = (c.position - c.lastStepPosition) / dt;
        c.lastStepPosition = c.position;
    }
    if (stowedCount > 0) UnstowNearControllers(dt);

    StepSweptBodies(dt);
    world->stepSimulation(dt, 0, dt);
    for (std::uint32_t s : readd) {
        BodyRec& b = bodies[s];
        if (b.sweeping) LeaveSweep(s);
        b.readdAfterStep = false;
    }
    readd.clear();

    CollectPairs();
    EmitEvents();

    for (std::uint32_t s = 0; s < bodies.Size(); ++s) {
        if (!bodies.Alive(s)) continue;
        BodyRec& b = bodies[s];
        if (b.kinematic || b.stowed) continue;
        ConsiderStowing(s);
        if (b.stowed) continue;
        // Whatever the step moved was placed by the solver, which makes its predicted pose its pose.
        if (b.rb->isActive()) SimulationWorld::PredictionIsCurrent(*b.rb);
        if (b.sweptThisStep || b.rb->isActive())
            moved.push_back({BodyHandle(s), b.userData, PoseFromBt(b.rb->getWorldTransform())});
    }
}

void WorldState::StepSweptBodies(float dt) {
    for (std::uint32_t s = 0; s < bodies.Size(); ++s) {
        if (!bodies.Alive(s)) continue;
        BodyRec& b = bodies[s];
        if (!b.sweptPath || b.sweptSpent || b.kinematic || b.children.size() != 1) continue;
        std::uint32_t self = b.children[0];
        const ColliderRec& own = colliders[self];
        if (!own.built.shape->isConvex()) continue;
        btRigidBody& rb = *b.rb;

        // Integrate the way the solver would for a free body.
        btVector3 v = rb.getLinearVelocity() + (rb.getGravity() + rb.getTotalForce() * rb.getInvMass()) * dt;
        btVector3 delta = v * dt;
        if (delta.length() <= b.sweepRadius) {
            // Slow enough for the solver.
            if (b.sweeping) LeaveSweep(s);
            continue;
        }
        if (!b.sweeping)
            EnterSweep(s);
        else
            ParkSweeping(s);
        rb.clearForces();
        b.sweptThisStep = true;

        btTransform body = rb.getWorldTransform();
        btTransform from = body * ToBt(own.pose) * own.built.offset;
        btTransform to = from;
        to.setOrigin(from.getOrigin() + delta);
        if (stowedCount > 0) {
            // Whatever this sweep may hit must be in the world to be hit.
            btVector3 lo = from.getOrigin(), hi = from.getOrigin();
            lo.setMin(to.getOrigin());
            hi.setMax(to.getOrigin());
            const btVector3 r(b.sweepRadius, b.sweepRadius, b.sweepRadius);
            UnstowWithin(lo - r, hi + r, matrix.RowsOf(LayerBit(own.layer)));
        }
        SweepCallback cb(*this, from.getOrigin(), to.getOrigin(), own.layer);
        world->convexSweepTest(static_cast<const btConvexShape*>(own.built.shape.get()), from, to, cb, 0);

        if (!cb.hasHit() || cb.collider == kNone) {
            body.setOrigin(body.getOrigin() + delta);
            rb.setCenterOfMassTransform(body);
            SimulationWorld::PredictionIsCurrent(rb);
            rb.setLinearVelocity(v);
            continue;
        }

        // First hit: stop at the surface, lose the speed into it, and become an ordinary body.
        float length = delta.length();
        btVector3 dir = delta / length;
        float travel = std::max(0.0f, cb.m_closestHitFraction * length - kSweepBackoff);
        btVector3 n = cb.m_hitNormalWorld.safeNormalize();
        if (n.dot(dir) > 0) n = -n;
        float into = v.dot(n);
        btVector3 after = into < 0 ? v - n * into : v;
        btVector3 impulse = (after - v) * b.mass;

        std::uint32_t other = cb.collider;
        const ColliderRec& hit = colliders[other];
        if (hit.body != kNone && !bodies[hit.body].kinematic) {
            btRigidBody& orb = *bodies[hit.body].rb;
            orb.activate(true);
            orb.applyImpulse(-impulse, cb.m_hitPointWorld - orb.getCenterOfMassPosition());
        }
        body.setOrigin(body.getOrigin() + dir * travel);
        rb.setCenterOfMassTransform(body);
        SimulationWorld::PredictionIsCurrent(rb);
        rb.setLinearVelocity(after);
        b.sweptSpent = true;
        b.drag += b.dragAfterHit;
        if (b.gravityAfterHit && !b.useGravity) {
            b.useGravity = true;
            ApplyGravity(s);
        }
        b.readdAfterStep = true;
        readd.push_back(s);

        ContactEvent e;
        e.kind = ContactEvent::Kind::Begin;
        e.colliderA = ColliderHandle(self);
        e.colliderB = ColliderHandle(other);
        e.bodyA = BodyHandle(s);
        e.bodyB = BodyHandle(hit.body);
        e.controllerB = ControllerHandle(hit.controller);
        e.userDataA = own.userData;
        e.userDataB = hit.userData;
        e.relativeVelocity = VelocityOfCollider(other) - FromBt(v);
        e.impulse = FromBt(impulse);
        e.normal = FromBt(n);
        e.pointCount = 1;
        e.points[0] = {FromBt(cb.m_hitPointWorld), 0.0f};
        contacts.push_back(e);

        LivePair p;
        p.a = std::min(self, other);
        p.b = std::max(self, other);
        p.key = PairKey(p.a, p.b);
        p.reported = true;
        sweptPairs.push_back(p);
    }
}

void WorldState::CollectPairs() {
    current.clear();
    int count = dispatcher->getNumManifolds();
    for (int i = 0; i < count; ++i) {
        const btPersistentManifold* m = dispatcher->getManifoldByIndexInternal(i);
        int points = m->getNumContacts();
        if (points == 0) continue;
        const btManifoldPoint& first = m->getContactPoint(0);
        std::uint32_t c0 = ResolveCollider(m->getBody0(), first.m_index0);
        std::uint32_t c1 = ResolveCollider(m->getBody1(), first.m_index1);
        if (c0 == kNone || c1 == kNone || c0 == c1) continue;
        const ColliderRec& r0 = colliders[c0];
        const ColliderRec& r1 = colliders[c1];
        if (!r0.enabled || !r1.enabled || !matrix.Get(r0.layer, r1.layer)) continue;
        bool trigger = r0.trigger || r1.trigger;
        float limit = trigger ? kOverlapDistance : kTouchDistance;
        bool touching = false;
        for (int k = 0; k < points && !touching; ++k) touching = m->getContactPoint(k).getDistance() < limit;
        if (!touching) continue;
        LivePair p;
        p.a = std::min(c0, c1);
        p.b = std::max(c0, c1);
        p.key = PairKey(p.a, p.b);
        p.manifold = m;
        p.aIsBody0 = p.a == c0;
        p.trigger = trigger;
        current.push_back(p);
    }
    current.insert(current.end(), sweptPairs.begin(), sweptPairs.end());
    if (!held.empty()) {
        ReleaseHeldPairs();
        for (const HeldPair& h : held) current.push_back(h.pair);
    }
    std::sort(current.begin(), current.end());
}

void WorldState::EmitEvents() {
    std::size_t i = 0, j = 0;
    const std::size_t nc = current.size(), np = previous.size();
    while (i < nc || j < np) {
        if (j == np || (i < nc && current[i].key < previous[j].key)) {
            std::size_t k = i;
            bool reported = false;
            while (k < nc && current[k].key == current[i].key) reported |= current[k++].reported;
            if (!reported) {
                if (current[i].trigger)
                    triggers.push_back(MakeTrigger(current[i], TriggerEvent::Kind::Enter));
                else
                    contacts.push_back(MakeContact(&current[i], &current[k], ContactEvent::Kind::Begin));
            }
            i = k;
        } else if (i == nc || previous[j].key < current[i].key) {
            const LivePair& p = previous[j++];
            if (p.trigger)
                triggers.push_back(MakeTrigger(p, TriggerEvent::Kind::Exit));
            else
                contacts.push_back(MakeContact(&p, &p + 1, ContactEvent::Kind::End));
        } else {
            while (i < nc && current[i].key == previous[j].key) ++i;
            ++j;
        }
    }
    // Keep one entry per pair; the manifolds are only read within the step that found them.
    previous.clear();
    for (std::size_t k = 0; k < nc; ++k) {
        if (k > 0 && current[k].key == current[k - 1].key) continue;
        LivePair p = current[k];
        p.manifold = nullptr;
        p.reported = false;
        previous.push_back(p);
    }
}

ContactEvent WorldState::MakeContact(const LivePair* first, const LivePair* end,
                                     ContactEvent::Kind kind) const {
    const LivePair& p = *first;
    const ColliderRec& a = colliders[p.a];
    const ColliderRec& b = colliders[p.b];
    ContactEvent e;
    e.kind = kind;
    e.colliderA = ColliderHandle(p.a);
    e.colliderB = ColliderHandle(p.b);
    e.bodyA = BodyHandle(a.body);
    e.bodyB = BodyHandle(b.body);
    e.controllerA = ControllerHandle(a.controller);
    e.controllerB = ControllerHandle(b.controller);
    e.userDataA = a.userData;
    e.userDataB = b.userData;
    e.relativeVelocity = VelocityOfCollider(p.b) - VelocityOfCollider(p.a);
    btVector3 impulse(0, 0, 0), normal(0, 0, 0);
    for (const LivePair* q = first; q != end; ++q) {
        if (!q->manifold) continue;
        // The library's normal points from its body 1 to body 0, and pushes body 0.
        float sign = q->aIsBody0 ? 1.0f : -1.0f;
        for (int k = 0; k < q->manifold->getNumContacts(); ++k) {
            const btManifoldPoint& pt = q->manifold->getContactPoint(k);
            if (pt.getDistance() >= kTouchDistance) continue;
            impulse += sign * (pt.m_normalWorldOnB * pt.m_appliedImpulse +
                               pt.m_lateralFrictionDir1 * pt.m_appliedImpulseLateral1 +
                               pt.m_lateralFrictionDir2 * pt.m_appliedImpulseLateral2);
            normal += sign * pt.m_normalWorldOnB;
            if (e.pointCount < kMaxContactPoints)
                e.points[e.pointCount++] = {
                    FromBt((pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * 0.5f), pt.getDistance()};
        }
    }
    e.impulse = FromBt(impulse);
    e.normal = normal.fuzzyZero() ? Vec3{} : FromBt(normal.normalized());
    return e;
}

TriggerEvent WorldState::MakeTrigger(const LivePair& p, TriggerEvent::Kind kind) const {
    const ColliderRec& a = colliders[p.a];
    const ColliderRec& b = colliders[p.b];
    TriggerEvent e;
    e.kind = kind;
    e.colliderA = ColliderHandle(p.a);
    e.colliderB = ColliderHandle(p.b);
    e.bodyA = BodyHandle(a.body);
    e.bodyB = BodyHandle(b.body);
    e.controllerA = ControllerHandle(a.controller);
    e.controllerB = ControllerHandle(b.controller);
    e.userDataA = a.userData;
    e.userDataB = b.userData;
    e.aIsTrigger = a.trigger;
    e.bIsTrigger = b.trigger;
    return e;
}

}  // namespace engine::detail
