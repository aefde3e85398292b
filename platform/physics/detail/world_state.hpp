#pragma once
// The physics world's insides: the library's world, the records behind every handle, and the pieces of
// the step (swept bodies, pair tracking), the queries and the character controllers. Only the physics
// sources include this header.
#include <memory>
#include <vector>

#include <btBulletDynamicsCommon.h>

#include "platform/physics/collision_matrix.hpp"
#include "platform/physics/detail/inline_list.hpp"
#include "platform/physics/detail/shapes.hpp"
#include "platform/physics/detail/slot_pool.hpp"
#include "platform/physics/physics_types.hpp"

namespace engine::detail {

constexpr std::uint32_t kNone = 0xFFFFFFFFu;

// What a collision object of the library stands for (its user index); the slot is its user index 2.
enum class ObjectKind : int { Collider = 1, Body = 2 };

// How a collision object takes part in pair finding; kept on the record and refreshed at the step.
struct PairRole {
    LayerMask layers = 0;  // layers of the colliders in the object (several for a body's compound)
    LayerMask meets = 0;   // layers those colliders meet
    bool trigger = false;
    bool mover = false;           // on a body (kinematic or not) or a controller
    bool dynamic = false;         // on a body that is not kinematic
    std::uint32_t owner = kNone;  // body slot, or controller slot | kControllerOwner: owners never self-meet
};

constexpr std::uint32_t kControllerOwner = 0x80000000u;

struct ColliderRec {
    ColliderDesc geometry;  // shape parameters (point lists dropped once built)
    BuiltShape built;
    std::unique_ptr<btCollisionObject> object;  // static colliders, triggers on bodies, controllers
    Pose pose;                                  // relative to the body, or world when static
    std::uint32_t body = kNone;
    std::uint32_t controller = kNone;  // the controller it rides on (its capsule, or attached to it)
    bool isCapsule = false;            // the controller's own capsule
    bool enabled = true;
    bool trigger = false;
    int layer = 0;
    std::uint64_t userData = 0;
    int childIndex = -1;  // place in the body's compound while enabled and solid
    bool inWorld = false;
};

// A body's collider slots: two in place cover a bullet, a piece and a character.
using BodyColliders = InlineList<std::uint32_t, 2>;

struct alignas(64) BodyRec {
    // What the step's walks over every body read or write sits on the record's first cache line (the
    // record is aligned to one), so that a walk touches that line alone. The compound comes before the
    // body that holds it, so that it is destroyed after it.
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btRigidBody> rb;
    bool kinematic = false, useGravity = true;
    bool inWorld = false;
    bool stowed = false;
    bool sweeping = false;  // moved by its own sweep: the solver and pair finding pass it by
    bool sweptPath = false;
    bool sweptSpent = false;  // had its first swept hit: an ordinary body from then on
    // Kinematic with no collider switched on (a dead character's, a broken crate's frame): nothing can
    // meet it, so the library lets it rest, and neither re-bounds it nor derives its speeds at every
    // step, until one is switched on again; its speeds are kept by the step instead.
    bool restsWhileEmpty = false;
    bool hasOwnObjects = false;  // some collider of it has its own library object (a trigger)
    // Stowing (see WorldState::Stow): allowed for this body, and whether it is stowed now (above).
    bool stowWhenAsleep = false;
    bool activeAtStepStart = false;
    bool sweptThisStep = false;
    bool readdAfterStep = false;
    bool backAsleep = false;  // brought back from stowing and not woken since
    bool gravityAfterHit = false;
    bool hasConstantForce = false;  // constantForce (off this line) is not zero: the step reads this
    Vec3 preStepVelocity;
    float drag = 0.0f, angularDrag = 0.05f;
    float sweepRadius = 0.0f;    // bounding radius of the single solid collider, when it has one
    std::uint64_t userData = 0;  // handed out with the step's moved bodies

    int restSteps = 0;  // steps it has ended asleep in a row since it was last awake or stowed
    Vec3 constantForce;
    BodyColliders colliders;  // every attached collider
    BodyColliders children;   // compound child index -> collider slot
    float mass = 1.0f;
    std::uint32_t constraints = 0;
    float dragAfterHit = 0.0f;
    btDbvtNode* stowLeaf = nullptr;
};

struct ControllerRec {
    ControllerDesc desc;
    std::uint32_t collider = kNone;
    std::vector<std::uint32_t> riders;           // its capsule and the colliders attached to it
    std::unique_ptr<btCapsuleShape> sweepShape;  // the true capsule, for moves
    std::unique_ptr<btCollisionObject> probe;    // the true capsule, for overlap recovery
    Vec3 position;
    Vec3 lastStepPosition;
    Vec3 velocity;
    std::uint32_t flags = 0;
    bool enabled = true;
    std::vector<ControllerHit> hits;
};

// A pair of colliders found touching (or overlapping, for triggers) in one step.
struct LivePair {
    std::uint64_t key = 0;
    std::uint32_t a = kNone, b = kNone;  // a < b
    const btPersistentManifold* manifold = nullptr;
    bool aIsBody0 = true;
    bool trigger = false;
    bool reported = false;  // begin already reported (by a swept hit)
    bool operator<(const LivePair& o) const { return key < o.key; }
};

// A removed body's library objects, kept for the next body made. Pooled bullets come back at every shot,
// and a new library body, compound and broadphase proxy each time would cost allocations in a steady
// frame. A spare stays in the library's world, parked far off with no role, so no pair or query meets it.
struct SpareBody {
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btRigidBody> rb;
    BodyColliders colliders, children;  // emptied; their room is kept
};

// A removed collider's primitive shape, for the next collider of the same geometry.
struct SpareShape {
    ColliderDesc geometry;
    BuiltShape built;
};

class WorldState;

// A pair a stowed body was part of, held as it was while the body is out of the library's world (and
// until it has been awake for a step back in it), so that stowing ends no pair and coming back begins
// none.
struct HeldPair {
    LivePair pair;
    std::uint32_t body = kNone;
};

// The library's dynamics world with one change to its step: the prediction at the start of a step does
// only the work whose result is read. The library damps and predicts every body it holds, asleep or
// parked, and works out damping even where there is none; with hundreds of bullets and resting pieces
// that is a good part of its per-body work in a step. A sleeping body's predicted pose is read only when
// we re-bound it (a refile), so it is worked out there, from the same pose, speeds and step, instead of
// at every step. Every result is the library's own, to the bit.
class SimulationWorld final : public btDiscreteDynamicsWorld {
public:
    using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;
    // Room for the solve's scratch, so that the step allocates nothing once the world is set up.
    void ReserveScratch(size_t bodies);

    // What the last step start would have predicted for a sleeping body it passed by.
    void CatchUpPrediction(btRigidBody& rb) const;
    // The body's predicted pose is its pose again (placed, or moved by the solver or a sweep).
    static void PredictionIsCurrent(btRigidBody& rb) { rb.setUserIndex3(0); }

protected:
    void predictUnconstraintMotion(btScalar dt) override;
    // The library wakes a sleeping body whenever a moving kinematic body's box is near enough for a
    // contact pair, touching or not: a character walking past a floor of boards kept each within a
    // stride awake, and solved, for as long as it was near. Here such a body sleeps on through the
    // solve unless the two touch; anything else that would wake it still does.
    void solveConstraints(btContactSolverInfo& info) override;

private:
    btScalar lastDt_ = 0;
    std::vector<btCollisionObject*> touched_, untouched_, held_;
    std::vector<int> islandSize_;
};

// Decides which broadphase pairs reach the narrow phase: layers, and who may meet whom.
class PairFilter final : public btOverlapFilterCallback {
public:
    explicit PairFilter(const WorldState& w) : w_(w) {}
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override;

private:
    const WorldState& w_;
};

class WorldState {
public:
    WorldState(Vec3 gravity, int solverIterations);
    ~WorldState();
    WorldState(const WorldState&) = delete;
    WorldState& operator=(const WorldState&) = delete;

    // ---- records and handles ----
    std::uint32_t BodySlot(BodyId id, const char* where) const;
    std::uint32_t ColliderSlot(ColliderId id, const char* where) const;
    std::uint32_t ControllerSlot(ControllerId id, const char* where) const;
    BodyId BodyHandle(std::uint32_t slot) const;
    ColliderId ColliderHandle(std::uint32_t slot) const;
    ControllerId ControllerHandle(std::uint32_t slot) const;

    std::uint32_t AddBody(const BodyDesc& desc);
    void RemoveBody(std::uint32_t slot);
    std::uint32_t AddCollider(const ColliderDesc& desc, std::uint32_t body, std::uint32_t controller);
    void RemoveCollider(std::uint32_t slot);

    // Rebuilds a body's compound and mass after its colliders changed, and puts it back in the world.
    void RebuildBody(std::uint32_t slot);
    void ApplyMassProps(std::uint32_t slot);
    void ApplyGravity(std::uint32_t slot);
    void SetBodyPose(std::uint32_t slot, const btTransform& t, bool teleport);
    // Moves the body's triggers with it.
    void SyncAttachedTriggers(std::uint32_t slot);
    // Lets an empty kinematic body rest in the library's world, or wakes it once it is not empty; and
    // notes whether any of its colliders has a library object of its own.
    void PlaceEmptyKinematic(std::uint32_t slot);
    // Hands a swept body over to its own sweeps, and back to the solver. Neither takes it out of the
    // library's world, which would cost allocations at every shot.
    void EnterSweep(std::uint32_t slot);
    void LeaveSweep(std::uint32_t slot);
    void ParkSweeping(std::uint32_t slot);
    // Spares: a removed body's library objects (and its colliders' primitive shapes) wait here for the
    // next body (and collider) made, so that churning copies allocate nothing once warm.
    void KeepSpare(BodyRec& b);
    bool TakeSpare(BodyRec& b);
    void ParkSpares();
    void ParkSpare(std::size_t index);  // the spare's own spot, far off
    void KeepShape(ColliderRec& c);
    BuiltShape TakeShape(const ColliderDesc& desc, const char* where);
    // After a body's shape or role changed while it stays in the library's world: its pairs are
    // dropped, to be found again under the new shape at the next step.
    void Refile(btRigidBody& rb);
    btTransform ColliderWorldTransform(std::uint32_t slot) const;  // centre offset included
    // Gives the collider its own library object when it needs one (static, trigger on a body, on a
    // controller), seats it in or out of the world by its enabled flag, and refreshes its role.
    void SeatCollider(std::uint32_t slot);
    void UpdateColliderRole(std::uint32_t slot);
    void UpdateBodyRole(std::uint32_t slot);
    void ReseatAll();
    // The same for one collider and the body it belongs to: what a layer change needs.
    void ReseatCollider(std::uint32_t slot);
    void AddObject(btCollisionObject* object);
    void RemoveObject(btCollisionObject* object);
    void ForgetPairsOf(std::uint32_t collider);
    void MarkDirty() { pairsDirty = true; }
    void MarkColliderDirty(std::uint32_t slot) { reseat.push_back(slot); }

    // The collider behind a library object (and compound child), or kNone.
    std::uint32_t ResolveCollider(const btCollisionObject* object, int child) const;
    const PairRole* RoleOf(const btCollisionObject* object) const;
    bool QueryAccepts(std::uint32_t collider, LayerMask mask, bool triggers) const;
    bool QueryMayAccept(const btCollisionObject* object, LayerMask mask, bool triggers) const;

    // ---- stowing ----
    // A body allowed to (the pieces of a broken crate once they have settled, say) is stowed once it has
    // slept for a while: it leaves the library's world, where even asleep it costs every step (the
    // islands, the pair cache, every ray and box pass through the broadphase), and waits in a tree of
    // its own. It comes back, still asleep, as soon as anything that meets its layer could reach it: a
    // body or controller moving near, a sweep, query or controller move whose path crosses its box, a
    // change made to it, or the static ground under it going. So every result is as if it had stayed.
    void Stow(std::uint32_t slot);
    void Unstow(std::uint32_t slot);
    // Brings back the stowed bodies whose boxes overlap [lo, hi] and whose layers are in `meets`.
    void UnstowWithin(const btVector3& lo, const btVector3& hi, LayerMask meets);
    // At a step's start: brings back whatever a moving body (or a controller) may reach in the step.
    void UnstowNearBody(std::uint32_t slot, float dt);
    void UnstowNearControllers(float dt);
    void UnstowNearMover(const btCollisionObject& object, LayerMask meets, float reach);
    // At a step's end: stows the body if it is allowed to and has slept long enough.
    void ConsiderStowing(std::uint32_t slot);
    // Whether anything that moves and meets the body is within reach of its box.
    bool MoverNear(std::uint32_t slot) const;
    // Held pairs of bodies back and awake for a step are the library's own again.
    void ReleaseHeldPairs();
    // Before a body goes or changes: back in the world, and nothing held for it.
    void ForgetStowOf(std::uint32_t slot);
    bool AnyStowed() const { return stowedCount > 0; }

    // ---- step ----
    void Step(float dt);
    void StepSweptBodies(float dt);
    void CollectPairs();
    void EmitEvents();
    ContactEvent MakeContact(const LivePair* first, const LivePair* end, ContactEvent::Kind kind) const;
    TriggerEvent MakeTrigger(const LivePair& p, TriggerEvent::Kind kind) const;
    Vec3 VelocityOfCollider(std::uint32_t collider) const;

    // ---- controllers ----
    std::uint32_t AddController(const ControllerDesc& desc);
    void RemoveController(std::uint32_t slot);
    void ConfigureController(std::uint32_t slot, const ControllerDesc& desc);
    std::uint32_t MoveController(std::uint32_t slot, Vec3 motion);
    void PlaceController(std::uint32_t slot);

    // ---- the library world (declaration order is destruction order, reversed) ----
    std::unique_ptr<btDefaultCollisionConfiguration> config;
    // Sphere against box by the closest point on the box rather than the general convex search: spent
    // bullets lie on floors, walls and crates by the hundred.
    std::unique_ptr<btCollisionAlgorithmCreateFunc> sphereBox, boxSphere;
    std::unique_ptr<btCollisionDispatcher> dispatcher;
    PairFilter pairFilter{*this};
    std::unique_ptr<btDbvtBroadphase> broadphase;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver;
    std::unique_ptr<SimulationWorld> world;

    // Each body's and collider's role in pair finding sits beside its live flag (see SlotPool).
    SlotPool<BodyRec, PairRole> bodies;
    SlotPool<ColliderRec, PairRole> colliders;
    SlotPool<ControllerRec> controllers;
    CollisionMatrix matrix;
    Vec3 gravity;
    bool pairsDirty = false;  // layers or the matrix changed: pairs are filtered again at the next step
    float lastDt = kDefaultFixedStep;

    std::vector<LivePair> current, previous, sweptPairs;
    std::vector<std::uint32_t> readd;
    // Colliders whose layer changed since the last step (a spent bullet's, say): only their pairs are
    // filtered again, not the whole world's.
    std::vector<std::uint32_t> reseat;
    std::vector<ContactEvent> contacts;
    std::vector<TriggerEvent> triggers;
    std::vector<BodyPose> moved;

    btDbvt stowTree;  // the stowed bodies' boxes; a leaf's data is the body slot
    int stowedCount = 0;
    LayerMask stowedLayers = 0;  // every layer a stowed body has been on since none was stowed
    std::vector<HeldPair> held;
    std::vector<std::uint32_t> stowScratch;
    btNodeStack stowWalk;  // kept from walk to walk: the library's own walk allocates its stack

    std::vector<SpareBody> spareBodies;
    std::vector<SpareShape> spareShapes;
    std::unique_ptr<btSphereShape> spareStandIn;  // the shape a spare body holds while it waits
};

}  // namespace engine::detail
