#pragma once
// Ties the physics world to the scene graph: rigid bodies, colliders and character controllers register
// here when enabled; each physics step it syncs moved transforms in, steps the world, writes dynamic
// poses back and delivers contacts, triggers and controller hits to the behaviours on both sides.
#include <memory>
#include <vector>

#include "platform/physics/contact.hpp"
#include "platform/physics/physics_world.hpp"
#include "platform/scene/engine.hpp"
#include "platform/scene/placement_watch.hpp"

namespace engine {

class PhysicsModule final : public EngineModule {
public:
    explicit PhysicsModule(Engine& engine);
    ~PhysicsModule() override;

    // The module of the current engine, or nullptr when physics is not running.
    static PhysicsModule* Current();

    PhysicsWorld& World() { return world_; }
    void SetCollisionMatrix(const CollisionMatrix& matrix) { world_.SetCollisionMatrix(matrix); }

    void OnPhysicsSyncIn() override;
    void OnPhysicsSimulate(float dt) override;

    // Brings every moved transform into the world now (queries call it so they see current poses).
    void SyncTransforms();

    // Behaviour ↔ world user data.
    static uint64_t Pack(const Object& o) { return (uint64_t(o.Id().slot) << 32) | o.Id().generation; }
    template <class T>
    static T* Unpack(uint64_t data) {
        return dynamic_cast<T*>(ObjectRegistry::Resolve({uint32_t(data >> 32), uint32_t(data)}));
    }

private:
    friend class PhysicsBody;
    friend class Collider;
    friend class CharacterController;

    void Register(PhysicsBody& b);
    void Unregister(PhysicsBody& b);
    void Register(Collider& c);
    void Unregister(Collider& c);
    void Register(CharacterController& c);
    void Unregister(CharacterController& c);
    // The body's object is where the physics world has it now.
    void NoteSynced(PhysicsBody& b);

    void DeliverContacts();
    void DeliverTriggers();

    Engine& engine_;
    PhysicsWorld world_;
    // A body as the sync walks it: its object and the placement last handed to the physics world, side
    // by side, so that the walk passes over a body that did not move reading only its object.
    struct BodySlot {
        SceneObject* object;
        PhysicsBody* body;
        uint32_t syncedVersion;
        bool followed;  // by watch_ (false: another body on the same object is)
        BodyId id;      // the body's handle in the world
    };
    // The module's slot of each of the world's bodies, by the world's slot: the step's moved bodies are
    // written back to their objects through it, without a look at the bodies' behaviours.
    std::vector<uint32_t> slotOfWorldBody_;
    static constexpr uint32_t kNoSlot = ~0u;
    void SyncBody(BodySlot& s);
    void SyncLayer(Collider& c);
    // The bodies' and colliders' objects, so that a sync visits only the bodies whose objects moved and
    // the colliders whose objects changed layer. When a sync sees an object above a body's move, or
    // while some object cannot be followed, it visits every body (or every collider).
    PlacementWatch watch_;
    size_t unfollowed_ = 0;
    size_t unfollowedColliders_ = 0;
    std::vector<uint32_t> movedSlots_;
    std::vector<Collider*> relayeredColliders_;
    uint64_t registrations_ = 0;
    uint64_t syncedAncestorMoves_ = ~0ull;
    std::vector<BodySlot> bodies_;
    BodySlot* SlotOf(const PhysicsBody& b);  // nullptr when this module does not hold it
    std::vector<Collider*> colliders_;
    // The colliders placed on their own: not on their body's own object, so a sync must check them.
    std::vector<Collider*> placedColliders_;
    std::vector<CharacterController*> controllers_;
    Contact scratch_;
    Contact deliveredCopy_;
    bool delivering_ = false;
    std::vector<Collider*> scratchColliders_;
    std::vector<std::uint64_t> scratchUserData_;
    uint64_t syncedTransforms_ = ~0ull;  // SceneObject::AnyTransformVersion() at the last full sync
    uint64_t syncedLayers_ = ~0ull;      // SceneObject::AnyLayerVersion() at the last full sync
    PhysicsModule* previous_ = nullptr;
};

}  // namespace engine
