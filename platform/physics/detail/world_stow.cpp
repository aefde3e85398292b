// Stowing bodies that sleep out of the library's world, and bringing them back before anything could
// tell they were gone.
#include <algorithm>
#include <cstdint>

#include "platform/physics/detail/bullet_math.hpp"
#include "platform/physics/detail/world_state.hpp"

namespace engine::detail {

namespace {

// How many steps in a row (three seconds) a body must end asleep before it is stowed: a piece that a
// character walking by has brought back is not stowed again while the character may still kick it, as
// every stowing and bringing back costs the library's pair cache a pass.
constexpr int kStowAfterSteps = 150;
// A body brought back that nothing woke goes again sooner, once nothing moving is near it: a character
// walking along a row of boards brings back each it passes, and three seconds for each would keep a
// good share of them in the library's world for nothing.
constexpr int kRestowAfterSteps = 10;
// How near a mover must be to keep such a body back: several steps' travel at a run.
constexpr float kRestowClearance = 1.0f;
// Room around a mover's box for the step it is about to take, beyond its own speed's worth.
constexpr float kReachSlack = 0.1f;

std::uint32_t SlotOf(const btDbvtNode* leaf) {
    return static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(leaf->data));
}

// Collects the stowed bodies a box reaches whose layers it meets; they are brought back after the walk,
// which must not change the tree it walks.
class StowedWithin final : public btDbvt::ICollide {
public:
    StowedWithin(const WorldState& w, LayerMask meets, std::vector<std::uint32_t>& out)
        : w_(w), meets_(meets), out_(out) {}
    void Process(const btDbvtNode* leaf) override {
        std::uint32_t slot = SlotOf(leaf);
        if (w_.bodies.SideOf(slot).layers & meets_) out_.push_back(slot);
    }

private:
    const WorldState& w_;
    LayerMask meets_;
    std::vector<std::uint32_t>& out_;
};

// Finds whether a box reaches a moving object (a body awake or kinematic, or a controller's collider)
// that meets the given layers, other than the body asking.
class MoverWithin final : public btBroadphaseAabbCallback {
public:
    MoverWithin(const WorldState& w, std::uint32_t self, LayerMask layers)
        : w_(w), self_(self), layers_(layers) {}
    bool process(const btBroadphaseProxy* proxy) override {
        const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        const PairRole* role = w_.RoleOf(object);
        if (!role || !role->mover || role->owner == self_ || (role->meets & layers_) == 0) return true;
        if (object->isStaticOrKinematicObject() || object->isActive()) found = true;
        return !found;
    }
    bool found = false;

private:
    const WorldState& w_;
    std::uint32_t self_;
    LayerMask layers_;
};

}  // namespace

void WorldState::Stow(std::uint32_t slot) {
    BodyRec& b = bodies[slot];
    const btBroadphaseProxy* proxy = b.rb->getBroadphaseHandle();
    // The box the broadphase files it under, contact margin included: whatever reaches it could touch.
    b.stowLeaf = stowTree.insert(btDbvtVolume::FromMM(proxy->m_aabbMin, proxy->m_aabbMax),
                                 reinterpret_cast<void*>(static_cast<std::uintptr_t>(slot)));
    std::erase_if(held, [slot](const HeldPair& h) { return h.body == slot; });
    for (const LivePair& p : previous)
        if (colliders[p.a].body == slot || colliders[p.b].body == slot) held.push_back({p, slot});
    RemoveObject(b.rb.get());
    b.inWorld = false;
    b.stowed = true;
    b.restSteps = 0;
    ++stowedCount;
    stowedLayers |= bodies.SideOf(slot).layers;
}

void WorldState::Unstow(std::uint32_t slot) {
    BodyRec& b = bodies[slot];
    if (!b.stowed) return;
    stowTree.remove(b.stowLeaf);
    b.stowLeaf = nullptr;
    b.stowed = false;
    if (--stowedCount == 0) stowedLayers = 0;
    // Back asleep, as it left: the library wakes it if something touches it, as it would have.
    AddObject(b.rb.get());
    b.inWorld = true;
    b.restSteps = 0;
    b.backAsleep = true;
    b.activeAtStepStart = false;
}

void WorldState::UnstowWithin(const btVector3& lo, const btVector3& hi, LayerMask meets) {
    if (stowedCount == 0 || (meets & stowedLayers) == 0) return;
    stowScratch.clear();
    StowedWithin found(*this, meets, stowScratch);
    stowTree.collideTVNoStackAlloc(stowTree.m_root, btDbvtVolume::FromMM(lo, hi), stowWalk, found);
    for (std::uint32_t s : stowScratch) Unstow(s);
}

void WorldState::UnstowNearMover(const btCollisionObject& object, LayerMask meets, float reach) {
    if ((meets & stowedLayers) == 0) return;
    const btBroadphaseProxy* proxy = object.getBroadphaseHandle();
    if (!proxy) return;
    btVector3 r(reach + kReachSlack, reach + kReachSlack, reach + kReachSlack);
    UnstowWithin(proxy->m_aabbMin - r, proxy->m_aabbMax + r, meets);
}

void WorldState::UnstowNearBody(std::uint32_t slot, float dt) {
    BodyRec& b = bodies[slot];
    if (!b.inWorld || b.sweeping) return;
    if (!b.hasOwnObjects && (bodies.SideOf(slot).meets & stowedLayers) == 0) return;
    btRigidBody& rb = *b.rb;
    // A kinematic body with no collider on meets nothing, however it moves.
    if (b.restsWhileEmpty || (!b.kinematic && !rb.isActive())) return;
    const float speed = b.kinematic ? b.preStepVelocity.Length() : rb.getLinearVelocity().length();
    // Twice the step's travel: the solver may speed it up within the step.
    const float reach = 2.0f * speed * dt;
    UnstowNearMover(rb, bodies.SideOf(slot).meets, reach);
    if (!b.hasOwnObjects) return;
    for (std::uint32_t c : b.colliders) {
        const ColliderRec& cr = colliders[c];
        if (cr.object && cr.inWorld) UnstowNearMover(*cr.object, colliders.SideOf(c).meets, reach);
    }
}

void WorldState::UnstowNearControllers(float dt) {
    for (std::uint32_t s = 0; s < controllers.Size() && stowedCount > 0; ++s) {
        if (!controllers.Alive(s)) continue;
        const ControllerRec& c = controllers[s];
        const float reach = 2.0f * c.velocity.Length() * dt;
        for (std::uint32_t r : c.riders) {
            const ColliderRec& cr = colliders[r];
            if (cr.object && cr.inWorld) UnstowNearMover(*cr.object, colliders.SideOf(r).meets, reach);
        }
    }
}

void WorldState::ConsiderStowing(std::uint32_t slot) {
    BodyRec& b = bodies[slot];
    if (!b.stowWhenAsleep || b.stowed) return;
    const bool restful = b.inWorld && !b.kinematic && !b.sweeping && !b.hasOwnObjects &&
                         b.rb->getActivationState() == ISLAND_SLEEPING;
    if (!restful || b.activeAtStepStart) b.backAsleep = false;
    b.restSteps = restful ? b.restSteps + 1 : 0;
    if (b.backAsleep && b.restSteps >= kRestowAfterSteps) {
        if (MoverNear(slot))
            b.restSteps = 0;
        else
            Stow(slot);
    } else if (b.restSteps >= kStowAfterSteps) {
        Stow(slot);
    }
}

bool WorldState::MoverNear(std::uint32_t slot) const {
    const BodyRec& b = bodies[slot];
    const btBroadphaseProxy* proxy = b.rb->getBroadphaseHandle();
    const btVector3 r(kRestowClearance, kRestowClearance, kRestowClearance);
    MoverWithin near(*this, slot, bodies.SideOf(slot).layers);
    broadphase->aabbTest(proxy->m_aabbMin - r, proxy->m_aabbMax + r, near);
    return near.found;
}

void WorldState::ReleaseHeldPairs() {
    // Once back and awake for a whole step, the library has found its pairs again itself.
    std::erase_if(held, [this](const HeldPair& h) {
        const BodyRec& b = bodies[h.body];
        return !b.stowed && b.activeAtStepStart;
    });
}

void WorldState::ForgetStowOf(std::uint32_t slot) {
    Unstow(slot);
    std::erase_if(held, [slot](const HeldPair& h) { return h.body == slot; });
}

}  // namespace engine::detail
