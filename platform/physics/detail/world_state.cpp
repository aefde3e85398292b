#include "platform/physics/detail/world_state.hpp"

#include <algorithm>
#include <string>

#include <BulletCollision/CollisionDispatch/btSimulationIslandManager.h>
#include <BulletCollision/CollisionDispatch/btSphereBoxCollisionAlgorithm.h>

#include "platform/physics/detail/bullet_math.hpp"

namespace engine::detail {

namespace {

[[noreturn]] void BadHandle(const char* where, const char* what) {
    throw PhysicsError(std::string(where) + ": " + what + " handle is none, stale, or from another world");
}

btVector3 FactorFor(std::uint32_t constraints, std::uint32_t xBit) {
    return {(constraints & xBit) ? 0.0f : 1.0f, (constraints & (xBit << 1)) ? 0.0f : 1.0f,
            (constraints & (xBit << 2)) ? 0.0f : 1.0f};
}

// Bodies slower than this (metres per second, radians per second) may fall asleep.
constexpr float kSleepLinear = 0.1f;
constexpr float kSleepAngular = 0.15f;

}  // namespace

bool PairFilter::needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const {
    const PairRole* a = w_.RoleOf(static_cast<const btCollisionObject*>(p0->m_clientObject));
    const PairRole* b = w_.RoleOf(static_cast<const btCollisionObject*>(p1->m_clientObject));
    if (!a || !b) return false;
    if (a->owner != kNone && a->owner == b->owner) return false;
    if ((a->layers & b->meets) == 0) return false;
    if (a->trigger || b->trigger) return a->mover || b->mover;
    return a->dynamic || b->dynamic;
}

namespace {
// Marks (in the library body's third user index) a sleeping body whose prediction was passed by.
constexpr int kPredictionPassedBy = 1;
}  // namespace

void SimulationWorld::predictUnconstraintMotion(btScalar dt) {
    lastDt_ = dt;
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
        btRigidBody* body = m_nonStaticRigidBodies[i];
        if (body->isStaticOrKinematicObject()) continue;
        // A spare waits parked with no role; its predicted pose is never read, and it gets a pose of its
        // own before it is used again.
        if (body->getUserIndex2() < 0 && body->getActivationState() == DISABLE_SIMULATION) continue;
        if (body->getActivationState() == ISLAND_SLEEPING) {
            body->setUserIndex3(kPredictionPassedBy);
            continue;
        }
        body->setUserIndex3(0);
        // Damping by the library is off for every body of ours (drag is ours), and damping by nothing
        // leaves the speeds as they are; the library would still work it out twice per body.
        if (body->getLinearDamping() > 0 || body->getAngularDamping() > 0) body->applyDamping(dt);
        body->predictIntegratedTransform(dt, body->getInterpolationWorldTransform());
    }
}

void SimulationWorld::ReserveScratch(size_t n) {
    touched_.reserve(n);
    untouched_.reserve(n);
    held_.reserve(n);
    islandSize_.reserve(n);
}

void SimulationWorld::solveConstraints(btContactSolverInfo& info) {
    touched_.clear();
    untouched_.clear();
    held_.clear();
    btDispatcher* d = getDispatcher();
    for (int i = 0; i < d->getNumManifolds(); ++i) {
        const btPersistentManifold* m = d->getManifoldByIndexInternal(i);
        const btCollisionObject* a = m->getBody0();
        const btCollisionObject* b = m->getBody1();
        const btCollisionObject* sleeper = nullptr;
        if (a->isKinematicObject() && a->getActivationState() != ISLAND_SLEEPING &&
            b->getActivationState() == ISLAND_SLEEPING && !b->isStaticOrKinematicObject())
            sleeper = b;
        else if (b->isKinematicObject() && b->getActivationState() != ISLAND_SLEEPING &&
                 a->getActivationState() == ISLAND_SLEEPING && !a->isStaticOrKinematicObject())
            sleeper = a;
        if (!sleeper) continue;
        (m->getNumContacts() > 0 ? touched_ : untouched_).push_back(const_cast<btCollisionObject*>(sleeper));
    }
    if (!untouched_.empty()) {
        std::sort(touched_.begin(), touched_.end());
        // Island sizes, by the tag the island step gave each body: a body that shares its island with
        // one awake wakes with it, as it should.
        const int islands = getSimulationIslandManager()->getUnionFind().getNumElements();
        islandSize_.assign(static_cast<size_t>(islands), 0);
        for (int i = 0; i < m_collisionObjects.size(); ++i) {
            const int tag = m_collisionObjects[i]->getIslandTag();
            if (tag >= 0 && tag < islands) ++islandSize_[static_cast<size_t>(tag)];
        }
        for (btCollisionObject* o : untouched_) {
            if (o->getActivationState() != ISLAND_SLEEPING) continue;  // held already
            if (std::binary_search(touched_.begin(), touched_.end(), o)) continue;
            const int tag = o->getIslandTag();
            if (tag < 0 || tag >= islands || islandSize_[static_cast<size_t>(tag)] != 1) continue;
            // The library leaves a body held out of the simulation as it is when it would wake it.
            o->forceActivationState(DISABLE_SIMULATION);
            held_.push_back(o);
        }
    }
    btDiscreteDynamicsWorld::solveConstraints(info);
    for (btCollisionObject* o : held_)
        if (o->getActivationState() == DISABLE_SIMULATION) o->forceActivationState(ISLAND_SLEEPING);
}

void SimulationWorld::CatchUpPrediction(btRigidBody& rb) const {
    if (rb.getUserIndex3() != kPredictionPassedBy) return;
    if (rb.getActivationState() == ISLAND_SLEEPING) {
        // Asleep since that step start: its pose and speeds are the ones the prediction would have used.
        rb.predictIntegratedTransform(lastDt_, rb.getInterpolationWorldTransform());
    } else {
        // Woken since (a push sets its speeds and wakes it): it was asleep, so at rest, at that start.
        btTransformUtil::integrateTransform(rb.getWorldTransform(), btVector3(0, 0, 0), btVector3(0, 0, 0),
                                            lastDt_, rb.getInterpolationWorldTransform());
    }
}

WorldState::WorldState(Vec3 g, int solverIterations) : gravity(g) {
    config = std::make_unique<btDefaultCollisionConfiguration>();
    dispatcher = std::make_unique<btCollisionDispatcher>(config.get());
    sphereBox = std::make_unique<btSphereBoxCollisionAlgorithm::CreateFunc>();
    boxSphere = std::make_unique<btSphereBoxCollisionAlgorithm::CreateFunc>();
    boxSphere->m_swapped = true;
    dispatcher->registerCollisionCreateFunc(SPHERE_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE, sphereBox.get());
    dispatcher->registerCollisionCreateFunc(BOX_SHAPE_PROXYTYPE, SPHERE_SHAPE_PROXYTYPE, boxSphere.get());
    broadphase = std::make_unique<btDbvtBroadphase>();
    broadphase->getOverlappingPairCache()->setOverlapFilterCallback(&pairFilter);
    // Hundreds of spent bullets slide about at once: finding the pairs of all moved boxes in one pass of
    // the moving tree against both trees, at the step, costs far less than a pass per moved box.
    broadphase->m_deferedcollide = true;
    // Their boxes churn the moving tree; rebalance a good part of it each step so passes stay shallow.
    broadphase->m_dupdates = 50;
    solver = std::make_unique<btSequentialImpulseConstraintSolver>();
    world = std::make_unique<SimulationWorld>(dispatcher.get(), broadphase.get(), solver.get(), config.get());
    world->setGravity(ToBt(gravity));
    // Static objects are re-bounded when moved, not every step.
    world->setForceUpdateAllAabbs(false);
    world->getSolverInfo().m_numIterations = std::max(1, solverIterations);
    world->ReserveScratch(1024);
    current.reserve(256);
    previous.reserve(256);
    sweptPairs.reserve(64);
    readd.reserve(64);
    reseat.reserve(64);
    contacts.reserve(128);
    triggers.reserve(64);
    moved.reserve(128);
    spareStandIn = std::make_unique<btSphereShape>(0.1f);
    held.reserve(256);  // a stowed body keeps its pairs: a few each, for a few dozen pieces
    stowScratch.reserve(64);
}

WorldState::~WorldState() {
    // The library's world touches its objects on the way out; take them out while they still exist.
    btCollisionObjectArray& objects = world->getCollisionObjectArray();
    for (int i = objects.size() - 1; i >= 0; --i) world->removeCollisionObject(objects[i]);
}

// ---- handles ------------------------------------------------------------------------------------

std::uint32_t WorldState::BodySlot(BodyId id, const char* where) const {
    if (!bodies.Alive(id.index, id.generation)) BadHandle(where, "body");
    return id.index;
}

std::uint32_t WorldState::ColliderSlot(ColliderId id, const char* where) const {
    if (!colliders.Alive(id.index, id.generation)) BadHandle(where, "collider");
    return id.index;
}

std::uint32_t WorldState::ControllerSlot(ControllerId id, const char* where) const {
    if (!controllers.Alive(id.index, id.generation)) BadHandle(where, "controller");
    return id.index;
}

BodyId WorldState::BodyHandle(std::uint32_t slot) const {
    return slot == kNone ? BodyId{} : BodyId{slot, bodies.Generation(slot)};
}
ColliderId WorldState::ColliderHandle(std::uint32_t slot) const {
    return slot == kNone ? ColliderId{} : ColliderId{slot, colliders.Generation(slot)};
}
ControllerId WorldState::ControllerHandle(std::uint32_t slot) const {
    return slot == kNone ? ControllerId{} : ControllerId{slot, controllers.Generation(slot)};
}

// ---- objects in the library's world ---------------------------------------------------------------

void WorldState::AddObject(btCollisionObject* object) {
    if (btRigidBody* rb = btRigidBody::upcast(object)) {
        world->addRigidBody(rb, -1, -1);
        if (rb->isKinematicObject()) rb->forceActivationState(DISABLE_DEACTIVATION);
    } else {
        world->addCollisionObject(object, -1, -1);
        object->forceActivationState(object->isStaticObject() ? ISLAND_SLEEPING : DISABLE_DEACTIVATION);
    }
}

void WorldState::RemoveObject(btCollisionObject* object) {
    world->removeCollisionObject(object);
}

const PairRole* WorldState::RoleOf(const btCollisionObject* object) const {
    int slot = object->getUserIndex2();
    if (slot < 0) return nullptr;
    auto s = static_cast<std::uint32_t>(slot);
    switch (static_cast<ObjectKind>(object->getUserIndex())) {
        case ObjectKind::Collider:
            return colliders.Alive(s) ? &colliders.SideOf(s) : nullptr;
        case ObjectKind::Body:
            return bodies.Alive(s) ? &bodies.SideOf(s) : nullptr;
    }
    return nullptr;
}

std::uint32_t WorldState::ResolveCollider(const btCollisionObject* object, int child) const {
    int slot = object->getUserIndex2();
    if (slot < 0) return kNone;
    auto s = static_cast<std::uint32_t>(slot);
    switch (static_cast<ObjectKind>(object->getUserIndex())) {
        case ObjectKind::Collider:
            return colliders.Alive(s) ? s : kNone;
        case ObjectKind::Body: {
            if (!bodies.Alive(s)) return kNone;
            const auto& children = bodies[s].children;
            if (child >= 0 && static_cast<std::size_t>(child) < children.size()) return children[child];
            return children.size() == 1 ? children[0] : kNone;
        }
    }
    return kNone;
}

bool WorldState::QueryAccepts(std::uint32_t c, LayerMask mask, bool hitTriggers) const {
    const ColliderRec& r = colliders[c];
    return r.enabled && (mask & LayerBit(r.layer)) && (hitTriggers || !r.trigger);
}

bool WorldState::QueryMayAccept(const btCollisionObject* object, LayerMask mask, bool hitTriggers) const {
    const PairRole* role = RoleOf(object);
    return role && (role->layers & mask) && (hitTriggers || !role->trigger);
}

// ---- roles ------------------------------------------------------------------------------------------

void WorldState::UpdateColliderRole(std::uint32_t slot) {
    ColliderRec& c = colliders[slot];
    PairRole& r = colliders.SideOf(slot);
    r.layers = LayerBit(c.layer);
    r.meets = matrix.Row(c.layer);
    r.trigger = c.trigger;
    r.mover = c.body != kNone || c.controller != kNone;
    r.dynamic = c.body != kNone && !bodies[c.body].kinematic;
    r.owner = c.body != kNone ? c.body : (c.controller != kNone ? (c.controller | kControllerOwner) : kNone);
}

void WorldState::UpdateBodyRole(std::uint32_t slot) {
    BodyRec& b = bodies[slot];
    LayerMask layers = 0;
    for (std::uint32_t c : b.children) layers |= LayerBit(colliders[c].layer);
    if (b.sweeping) layers = 0;
    PairRole& r = bodies.SideOf(slot);
    r.layers = layers;
    r.meets = matrix.RowsOf(layers);
    r.trigger = false;
    r.mover = true;
    r.dynamic = !b.kinematic;
    r.owner = slot;
}

void WorldState::ReseatAll() {
    for (std::uint32_t s = 0; s < bodies.Size(); ++s) {
        if (!bodies.Alive(s)) continue;
        UpdateBodyRole(s);
        BodyRec& b = bodies[s];
        if (b.inWorld) Refile(*b.rb);
    }
    for (std::uint32_t s = 0; s < colliders.Size(); ++s) {
        if (!colliders.Alive(s)) continue;
        UpdateColliderRole(s);
        ColliderRec& c = colliders[s];
        if (c.object && c.inWorld) {
            RemoveObject(c.object.get());
            AddObject(c.object.get());
        }
    }
}

void WorldState::ReseatCollider(std::uint32_t slot) {
    UpdateColliderRole(slot);
    ColliderRec& c = colliders[slot];
    if (c.object && c.inWorld) {
        RemoveObject(c.object.get());
        AddObject(c.object.get());
    }
    if (c.body == kNone || !bodies.Alive(c.body)) return;
    Unstow(c.body);
    UpdateBodyRole(c.body);
    BodyRec& b = bodies[c.body];
    if (b.inWorld) Refile(*b.rb);
}

// ---- colliders --------------------------------------------------------------------------------------

btTransform WorldState::ColliderWorldTransform(std::uint32_t slot) const {
    const ColliderRec& c = colliders[slot];
    btTransform local = ToBt(c.pose) * c.built.offset;
    if (c.body != kNone) return bodies[c.body].rb->getWorldTransform() * local;
    if (c.controller != kNone) {
        btTransform at(btQuaternion::getIdentity(), ToBt(controllers[c.controller].position));
        return at * local;
    }
    return local;
}

void WorldState::SeatCollider(std::uint32_t slot) {
    ColliderRec& c = colliders[slot];
    bool needsOwn = c.body == kNone || c.trigger;
    if (!needsOwn && c.object) {
        if (c.inWorld) RemoveObject(c.object.get());
        c.inWorld = false;
        c.object.reset();
    }
    UpdateColliderRole(slot);
    if (!needsOwn) {
        if (c.body != kNone) PlaceEmptyKinematic(c.body);
        return;
    }
    if (!c.object) {
        c.object = std::make_unique<btCollisionObject>();
        c.object->setCollisionShape(c.built.shape.get());
        c.object->setUserIndex(static_cast<int>(ObjectKind::Collider));
        c.object->setUserIndex2(static_cast<int>(slot));
    }
    bool moves = c.body != kNone || c.controller != kNone;
    int flags = moves ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
    if (c.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    bool wasIn = c.inWorld;
    // Flags decide how the library files the object, so change them only while it is out.
    if (wasIn && c.object->getCollisionFlags() != flags) {
        RemoveObject(c.object.get());
        c.inWorld = false;
    }
    c.object->setCollisionFlags(flags);
    c.object->setWorldTransform(ColliderWorldTransform(slot));
    if (c.enabled && !c.inWorld) {
        AddObject(c.object.get());
        c.inWorld = true;
    } else if (!c.enabled && c.inWorld) {
        RemoveObject(c.object.get());
        c.inWorld = false;
    } else if (c.inWorld) {
        world->updateSingleAabb(c.object.get());
    }
    if (c.body != kNone) PlaceEmptyKinematic(c.body);
}

std::uint32_t WorldState::AddCollider(const ColliderDesc& desc, std::uint32_t body,
                                      std::uint32_t controller) {
    const char* where = "PhysicsWorld::CreateCollider";
    CheckLayer(desc.layer, where);
    ValidatePose(desc.pose, where);
    if (desc.shape == ColliderShape::Controller)
        throw PhysicsError(std::string(where) + ": controller capsules are made by CreateController");
    if (desc.shape == ColliderShape::TriangleMesh && (body != kNone || controller != kNone))
        throw PhysicsError(std::string(where) +
                           ": a triangle mesh collider must be static; give a moving object a convex mesh");
    ColliderRec rec;
    rec.built = TakeShape(desc, where);
    rec.geometry = desc;
    rec.geometry.points = {};
    rec.geometry.indices = {};
    rec.pose = desc.pose;
    rec.pose.rotation = desc.pose.rotation.Normalized();
    rec.body = body;
    rec.controller = controller;
    rec.enabled = desc.enabled;
    rec.trigger = desc.trigger;
    rec.layer = desc.layer;
    rec.userData = desc.userData;
    std::uint32_t slot = colliders.Insert(std::move(rec));
    if (body != kNone) {
        bodies[body].colliders.push_back(slot);
        RebuildBody(body);
    } else {
        if (controller != kNone) controllers[controller].riders.push_back(slot);
        SeatCollider(slot);
    }
    return slot;
}

void WorldState::ForgetPairsOf(std::uint32_t c) {
    std::erase_if(previous, [c](const LivePair& p) { return p.a == c || p.b == c; });
    std::erase_if(held, [c](const HeldPair& h) { return h.pair.a == c || h.pair.b == c; });
}

void WorldState::RemoveCollider(std::uint32_t slot) {
    ForgetPairsOf(slot);
    ColliderRec& c = colliders[slot];
    if (c.object && c.inWorld) {
        // Bodies asleep on a static collider would hang in the air once it is gone: wake those it bounds.
        if (c.body == kNone && c.controller == kNone && !c.trigger) {
            btVector3 lo, hi;
            c.object->getCollisionShape()->getAabb(c.object->getWorldTransform(), lo, hi);
            UnstowWithin(lo, hi, ~LayerMask{0});
            for (std::uint32_t s = 0; s < bodies.Size(); ++s) {
                if (!bodies.Alive(s) || !bodies[s].inWorld || bodies[s].rb->isActive()) continue;
                btVector3 blo, bhi;
                bodies[s].rb->getAabb(blo, bhi);
                if (TestAabbAgainstAabb2(lo, hi, blo, bhi)) bodies[s].rb->activate(true);
            }
        }
        RemoveObject(c.object.get());
    }
    c.inWorld = false;
    std::uint32_t body = c.body;
    if (c.controller != kNone && !c.isCapsule) std::erase(controllers[c.controller].riders, slot);
    if (body != kNone) {
        bodies[body].colliders.Remove(slot);
        // The compound still points at this collider's shape: rebuild it before the shape goes.
        c.enabled = false;
        RebuildBody(body);
    }
    KeepShape(c);
    colliders.Erase(slot);
}

// ---- bodies -----------------------------------------------------------------------------------------

std::uint32_t WorldState::AddBody(const BodyDesc& d) {
    const char* where = "PhysicsWorld::CreateBody";
    ValidatePose(d.pose, where);
    ValidateFloat(d.mass, "mass", where);
    ValidateFloat(d.drag, "drag", where);
    ValidateFloat(d.angularDrag, "angular drag", where);
    ValidateFloat(d.dragAfterHit, "drag after hit", where);
    if (d.mass <= 0)
        throw PhysicsError(std::string(where) + ": mass " + std::to_string(d.mass) + " must be positive");
    if (d.drag < 0 || d.angularDrag < 0 || d.dragAfterHit < 0)
        throw PhysicsError(std::string(where) + ": drag must not be negative");
    BodyRec rec;
    const bool reused = TakeSpare(rec);
    if (!reused) {
        rec.compound = std::make_unique<btCompoundShape>(false, 0);
        btRigidBody::btRigidBodyConstructionInfo info(d.mass, nullptr, rec.compound.get());
        rec.rb = std::make_unique<btRigidBody>(info);
    }
    rec.rb->setDamping(0, 0);
    rec.rb->setSleepingThresholds(kSleepLinear, kSleepAngular);
    rec.rb->setFlags(rec.rb->getFlags() | BT_DISABLE_WORLD_GRAVITY);
    Pose pose{d.pose.position, d.pose.rotation.Normalized()};
    rec.rb->setCenterOfMassTransform(ToBt(pose));
    SimulationWorld::PredictionIsCurrent(*rec.rb);
    rec.mass = d.mass;
    rec.drag = d.drag;
    rec.angularDrag = d.angularDrag;
    rec.kinematic = d.kinematic;
    rec.useGravity = d.useGravity;
    rec.constraints = d.constraints;
    rec.sweptPath = d.sweptPath;
    rec.dragAfterHit = d.dragAfterHit;
    rec.gravityAfterHit = d.gravityAfterHit;
    rec.stowWhenAsleep = d.stowWhenAsleep;
    rec.userData = d.userData;
    std::uint32_t slot = bodies.Insert(std::move(rec));
    BodyRec& b = bodies[slot];
    b.rb->setUserIndex(static_cast<int>(ObjectKind::Body));
    b.rb->setUserIndex2(static_cast<int>(slot));
    b.inWorld = reused;  // a spare never left the library's world
    RebuildBody(slot);
    if (!b.inWorld) {
        AddObject(b.rb.get());
        b.inWorld = true;
        if (b.restsWhileEmpty) b.rb->forceActivationState(ISLAND_SLEEPING);
    }
    return slot;
}

void WorldState::RemoveBody(std::uint32_t slot) {
    ForgetStowOf(slot);
    BodyRec& b = bodies[slot];
    // Detach the colliders first so that removing them does not rebuild the body over and over.
    BodyColliders attached = std::move(b.colliders);
    for (std::uint32_t c : attached) {
        ForgetPairsOf(c);
        ColliderRec& cr = colliders[c];
        if (cr.object && cr.inWorld) RemoveObject(cr.object.get());
        KeepShape(cr);
        colliders.Erase(c);
    }
    attached.clear();
    b.colliders = std::move(attached);
    std::erase(readd, slot);
    if (b.inWorld) {
        KeepSpare(b);
    } else {
        b.rb->setCollisionShape(nullptr);
    }
    b.inWorld = false;
    bodies.Erase(slot);
}

namespace {
// Spares never outnumber the most bodies the world has held at once; past this many, a removed body is
// freed instead.
constexpr std::size_t kMaxSpares = 2048;
constexpr std::size_t kMinSpares = 64;
// Where spares wait, one spot each and clear of the swept bodies' spots.
constexpr float kSpareAt = -1e6f;
}  // namespace

void WorldState::KeepSpare(BodyRec& b) {
    if (spareBodies.size() >= kMaxSpares) {
        RemoveObject(b.rb.get());
        b.rb->setCollisionShape(nullptr);
        return;
    }
    btRigidBody& rb = *b.rb;
    broadphase->getOverlappingPairCache()->removeOverlappingPairsContainingProxy(rb.getBroadphaseHandle(),
                                                                                 dispatcher.get());
    btCompoundShape& compound = *b.compound;
    for (int i = compound.getNumChildShapes() - 1; i >= 0; --i) compound.removeChildShapeByIndex(i);
    rb.setCollisionShape(spareStandIn.get());
    rb.setUserIndex2(-1);  // no role: the pair filter and every query pass it by
    rb.setLinearVelocity(btVector3(0, 0, 0));
    rb.setAngularVelocity(btVector3(0, 0, 0));
    rb.clearForces();
    rb.forceActivationState(DISABLE_SIMULATION);
    b.children.clear();
    SpareBody spare;
    spare.compound = std::move(b.compound);
    spare.rb = std::move(b.rb);
    spare.colliders = std::move(b.colliders);
    spare.children = std::move(b.children);
    spareBodies.push_back(std::move(spare));
    // Only the new one needs its spot now: the others are where they were, and the step parks them all.
    ParkSpare(spareBodies.size() - 1);
}

bool WorldState::TakeSpare(BodyRec& b) {
    if (spareBodies.empty()) return false;
    SpareBody& spare = spareBodies.back();
    b.compound = std::move(spare.compound);
    b.rb = std::move(spare.rb);
    b.colliders = std::move(spare.colliders);
    b.children = std::move(spare.children);
    spareBodies.pop_back();
    btRigidBody& rb = *b.rb;
    rb.setCollisionShape(b.compound.get());
    // As a new body: not kinematic until its mass properties say so, so that placing it does not leave
    // the last life's pose behind as the start of an implied move.
    rb.setCollisionFlags(rb.getCollisionFlags() &
                         ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT));
    rb.setLinearVelocity(btVector3(0, 0, 0));
    rb.setAngularVelocity(btVector3(0, 0, 0));
    rb.clearForces();
    rb.setDeactivationTime(0);
    rb.setHitFraction(1);
    rb.forceActivationState(ACTIVE_TAG);
    return true;
}

// Setting the same box each step keeps a spare's proxy among the broadphase's moving ones: filing it
// away among the fixed ones, and back when it is taken, would cost allocations.
void WorldState::ParkSpares() {
    // Each spare costs the broadphase a moving box at every step, so once the world holds far fewer
    // bodies than it did at its peak (a level whose fight has thinned out) the surplus is freed.
    const std::size_t keep = std::max(kMinSpares, std::size_t{bodies.LiveCount()});
    while (spareBodies.size() > keep) {
        btRigidBody* rb = spareBodies.back().rb.get();
        RemoveObject(rb);
        rb->setCollisionShape(nullptr);
        spareBodies.pop_back();
    }
    for (std::size_t i = 0; i < spareBodies.size(); ++i) ParkSpare(i);
}

void WorldState::ParkSpare(std::size_t i) {
    btVector3 at(kSpareAt - 4.0f * static_cast<float>(i), kSpareAt, kSpareAt);
    broadphase->setAabb(spareBodies[i].rb->getBroadphaseHandle(), at, at + btVector3(1, 1, 1),
                        dispatcher.get());
}

void WorldState::KeepShape(ColliderRec& c) {
    const bool primitive = c.geometry.shape == ColliderShape::Box ||
                           c.geometry.shape == ColliderShape::Sphere ||
                           c.geometry.shape == ColliderShape::Capsule;
    if (!primitive || !c.built.shape || c.built.mesh || spareShapes.size() >= kMaxSpares) return;
    SpareShape spare;
    spare.geometry = c.geometry;
    spare.built = std::move(c.built);
    spareShapes.push_back(std::move(spare));
}

BuiltShape WorldState::TakeShape(const ColliderDesc& d, const char* where) {
    for (std::size_t i = spareShapes.size(); i-- > 0;) {
        const ColliderDesc& g = spareShapes[i].geometry;
        if (g.shape != d.shape || !(g.center == d.center)) continue;
        const bool same = (d.shape == ColliderShape::Box && g.size == d.size) ||
                          (d.shape == ColliderShape::Sphere && g.radius == d.radius) ||
                          (d.shape == ColliderShape::Capsule && g.radius == d.radius &&
                           g.height == d.height && g.axis == d.axis);
        if (!same) continue;
        BuiltShape built = std::move(spareShapes[i].built);
        spareShapes[i] = std::move(spareShapes.back());
        spareShapes.pop_back();
        return built;
    }
    return BuildShape(d, where);
}

void WorldState::Refile(btRigidBody& rb) {
    broadphase->getOverlappingPairCache()->removeOverlappingPairsContainingProxy(rb.getBroadphaseHandle(),
                                                                                 dispatcher.get());
    // From far off the body jumps back, which makes the broadphase look for its pairs again.
    btVector3 away(-kSpareAt, -kSpareAt, -kSpareAt);
    broadphase->setAabb(rb.getBroadphaseHandle(), away, away + btVector3(1, 1, 1), dispatcher.get());
    world->CatchUpPrediction(rb);
    world->updateSingleAabb(&rb);
}

void WorldState::RebuildBody(std::uint32_t slot) {
    Unstow(slot);
    BodyRec& b = bodies[slot];
    // A body that can no longer take its sweeps goes back to the solver.
    if (b.sweeping && (b.kinematic || !b.sweptPath)) {
        b.sweeping = false;
        if (!b.kinematic) b.rb->forceActivationState(ACTIVE_TAG);
    }
    // The body stays in the library's world (leaving it and coming back would cost a new broadphase
    // proxy): it is refiled once its new shape and role are set.
    // The compound is emptied and refilled rather than made anew: a pooled bullet's body is rebuilt at
    // every shot, and its child array keeps its room.
    btCompoundShape* compound = b.compound.get();
    for (int i = compound->getNumChildShapes() - 1; i >= 0; --i) compound->removeChildShapeByIndex(i);
    b.children.clear();
    for (std::uint32_t c : b.colliders) {
        ColliderRec& cr = colliders[c];
        cr.childIndex = -1;
        if (cr.enabled && !cr.trigger) {
            compound->addChildShape(ToBt(cr.pose) * cr.built.offset, cr.built.shape.get());
            cr.childIndex = static_cast<int>(b.children.size());
            b.children.push_back(c);
        }
    }
    // A lone collider at the body's origin is given to the library as it is: pairs with a compound
    // shape allocate whenever they form, pairs of plain shapes come from its pools.
    compound->recalculateLocalAabb();
    bool bare = b.children.size() == 1 && compound->getChildTransform(0) == btTransform::getIdentity();
    b.rb->setCollisionShape(bare ? compound->getChildShape(0) : compound);
    b.sweepRadius = 0;
    if (b.children.size() == 1) {
        btVector3 centre;
        btScalar radius;
        colliders[b.children[0]].built.shape->getBoundingSphere(centre, radius);
        b.sweepRadius = radius;
    }
    ApplyMassProps(slot);
    UpdateBodyRole(slot);
    for (std::uint32_t c : b.colliders) SeatCollider(c);
    PlaceEmptyKinematic(slot);
    if (b.inWorld) Refile(*b.rb);
    if (b.sweeping) b.rb->forceActivationState(DISABLE_SIMULATION);
}

namespace {
// Where a swept body's broadphase box waits while its sweeps move it, one spot per body so that parked
// boxes never overlap. Setting the same box every step keeps the proxy among the moving ones, so the
// broadphase does not file it away (and back) each shot.
constexpr float kParkedAt = 1e6f;
}  // namespace

void WorldState::EnterSweep(std::uint32_t slot) {
    BodyRec& b = bodies[slot];
    b.sweeping = true;
    UpdateBodyRole(slot);
    broadphase->getOverlappingPairCache()->removeOverlappingPairsContainingProxy(b.rb->getBroadphaseHandle(),
                                                                                 dispatcher.get());
    b.rb->forceActivationState(DISABLE_SIMULATION);
    ParkSweeping(slot);
}

void WorldState::ParkSweeping(std::uint32_t slot) {
    btVector3 at(kParkedAt + 4.0f * static_cast<float>(slot), kParkedAt, kParkedAt);
    broadphase->setAabb(bodies[slot].rb->getBroadphaseHandle(), at, at + btVector3(1, 1, 1),
                        dispatcher.get());
}

void WorldState::LeaveSweep(std::uint32_t slot) {
    BodyRec& b = bodies[slot];
    b.sweeping = false;
    UpdateBodyRole(slot);
    b.rb->forceActivationState(ACTIVE_TAG);
    b.rb->activate(true);
    // From its parking place the body jumps back, which makes the broadphase look for its pairs again
    // now that it takes part.
    ParkSweeping(slot);
    world->updateSingleAabb(b.rb.get());
}

void WorldState::PlaceEmptyKinematic(std::uint32_t slot) {
    BodyRec& b = bodies[slot];
    bool empty = b.kinematic && b.children.empty();
    b.hasOwnObjects = false;
    for (std::uint32_t c : b.colliders) {
        empty = empty && !colliders[c].enabled;
        b.hasOwnObjects = b.hasOwnObjects || colliders[c].object != nullptr;
    }
    const bool was = b.restsWhileEmpty;
    b.restsWhileEmpty = empty;
    if (empty) {
        // It keeps its place in the library's world: leaving and coming back would cost a new
        // broadphase proxy and reorder the world's objects, and with them the solver's work.
        b.rb->forceActivationState(ISLAND_SLEEPING);
    } else if (was) {
        b.rb->forceActivationState(b.kinematic ? DISABLE_DEACTIVATION : ACTIVE_TAG);
    }
}

void WorldState::ApplyMassProps(std::uint32_t slot) {
    BodyRec& b = bodies[slot];
    btRigidBody& rb = *b.rb;
    int flags = rb.getCollisionFlags() &
                ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
    if (b.kinematic) {
        rb.setMassProps(0, btVector3(0, 0, 0));
        rb.setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
        // A new mass or constraint for a body with no collider on leaves it resting.
        rb.forceActivationState(b.restsWhileEmpty ? ISLAND_SLEEPING : DISABLE_DEACTIVATION);
        rb.setLinearVelocity(btVector3(0, 0, 0));
        rb.setAngularVelocity(btVector3(0, 0, 0));
    } else {
        btVector3 inertia(0, 0, 0);
        if (b.children.empty()) {
            // No shape to measure: a solid ball of radius 0.5.
            float i = 0.1f * b.mass;
            inertia.setValue(i, i, i);
        } else if (b.children.size() == 1 && b.compound->getChildTransform(0).getOrigin().fuzzyZero()) {
            b.compound->getChildShape(0)->calculateLocalInertia(b.mass, inertia);
        } else {
            b.compound->calculateLocalInertia(b.mass, inertia);
        }
        rb.setMassProps(b.mass, inertia);
        rb.setCollisionFlags(flags);
        if (rb.getActivationState() == DISABLE_DEACTIVATION) rb.forceActivationState(ACTIVE_TAG);
    }
    rb.setLinearFactor(FactorFor(b.constraints, kFreezePositionX));
    rb.setAngularFactor(FactorFor(b.constraints, kFreezeRotationX));
    rb.updateInertiaTensor();
    // Bodies on a swept path that cannot take one (several colliders, or none) use the library's own
    // continuous collision instead.
    if (b.sweptPath && b.children.size() != 1 && !b.children.empty()) {
        btVector3 centre;
        btScalar radius;
        b.compound->getBoundingSphere(centre, radius);
        rb.setCcdMotionThreshold(radius);
        rb.setCcdSweptSphereRadius(radius * 0.5f);
    } else {
        rb.setCcdMotionThreshold(0);
    }
    ApplyGravity(slot);
}

void WorldState::ApplyGravity(std::uint32_t slot) {
    BodyRec& b = bodies[slot];
    b.rb->setGravity(b.useGravity && !b.kinematic ? ToBt(gravity) : btVector3(0, 0, 0));
}

void WorldState::SetBodyPose(std::uint32_t slot, const btTransform& t, bool teleport) {
    Unstow(slot);
    BodyRec& b = bodies[slot];
    if (teleport && b.kinematic) {
        // The library's own placement of a kinematic body keeps the last pose to derive a speed from:
        // here it arrives still, or a respawn across the arena would hurl whatever stands at its end.
        b.rb->setWorldTransform(t);
        b.rb->setInterpolationWorldTransform(t);
        b.rb->setInterpolationLinearVelocity(btVector3(0, 0, 0));
        b.rb->setInterpolationAngularVelocity(btVector3(0, 0, 0));
        b.rb->setLinearVelocity(btVector3(0, 0, 0));
        b.rb->setAngularVelocity(btVector3(0, 0, 0));
        SimulationWorld::PredictionIsCurrent(*b.rb);
    } else if (teleport || !b.kinematic) {
        b.rb->setCenterOfMassTransform(t);
        SimulationWorld::PredictionIsCurrent(*b.rb);
    } else {
        // The library derives a kinematic body's velocity from the last step's pose to this one.
        b.rb->setWorldTransform(t);
    }
    if (b.inWorld) world->updateSingleAabb(b.rb.get());
    if (!b.kinematic) b.rb->activate(true);
    SyncAttachedTriggers(slot);
}

void WorldState::SyncAttachedTriggers(std::uint32_t slot) {
    if (!bodies[slot].hasOwnObjects) return;
    for (std::uint32_t c : bodies[slot].colliders) {
        ColliderRec& cr = colliders[c];
        if (!cr.object) continue;
        cr.object->setWorldTransform(ColliderWorldTransform(c));
        if (cr.inWorld) world->updateSingleAabb(cr.object.get());
    }
}

}  // namespace engine::detail
