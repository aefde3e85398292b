#pragma once
// Colliders: box, sphere, capsule and mesh shapes on a scene object. A collider belongs to the rigid body
// on its object or nearest ancestor, to the character controller on its object, or else is static (a
// static collider that moves with its transform still meets bodies and controllers). Sizes are scaled by
// the object's scale when the collider is enabled.
#include <vector>

#include "platform/math/bounds.hpp"
#include "platform/physics/physics_types.hpp"
#include "platform/scene/behaviour.hpp"
#include "platform/scene/bounds_provider.hpp"

namespace engine {

class PhysicsBody;

class Collider : public Behaviour, public BoundsProvider {
    ARENA_BEHAVIOUR(Collider, Behaviour)
public:
    bool isTrigger = false;
    Vec3 center;

    static void Reflect(TypeBuilder<Collider>& t);

    PhysicsBody* AttachedBody() const;
    Bounds WorldBounds() const;
    // As a measured part of its object: the box while it is in the physics world.
    bool WorldBounds(Bounds& out) const override;
    bool IsRenderer() const override { return false; }
    Vec3 ClosestPoint(Vec3 point) const;
    Vec3 NearestPointOnBounds(Vec3 point) const;
    ColliderId Handle() const { return id_; }
    void SetTrigger(bool trigger);

    void OnSwitchedOn() override;
    void OnSwitchedOff() override;
    bool ResetForReuse() override;

protected:
    // The shape in the object's frame, with the object's world scale applied.
    virtual ColliderDesc Describe(Vec3 scale) const = 0;

private:
    friend class PhysicsModule;
    friend class PhysicsBody;
    friend class CharacterController;
    void Rebuild();
    ColliderId id_;
    Ref<PhysicsBody> body_;
    bool onController_ = false;
    bool followsBody_ = false;  // on its body's own object: placed with the body, nothing to sync
    int layer_ = -1;
    uint32_t syncedVersion_ = ~0u;
    // Whether the physics follows its object's layer changes (1), or could not and counts it (2).
    uint8_t layerWatch_ = 0;
    uint64_t registeredAt_ = 0;  // the module's count of registrations when it was registered last
};

class BoxCollider final : public Collider {
    ARENA_BEHAVIOUR(BoxCollider, Collider)
public:
    Vec3 size = Vec3::One();
    static void Reflect(TypeBuilder<BoxCollider>& t) { t.Field("size", &BoxCollider::size, kRangePositive); }

protected:
    ColliderDesc Describe(Vec3 scale) const override;
};

class SphereCollider final : public Collider {
    ARENA_BEHAVIOUR(SphereCollider, Collider)
public:
    float radius = 0.5f;
    static void Reflect(TypeBuilder<SphereCollider>& t) {
        t.Field("radius", &SphereCollider::radius, kRangePositive);
    }

protected:
    ColliderDesc Describe(Vec3 scale) const override;
};

class CapsuleCollider final : public Collider {
    ARENA_BEHAVIOUR(CapsuleCollider, Collider)
public:
    float radius = 0.5f;
    float height = 2.0f;
    int32_t direction = 1;  // 0 = x, 1 = y, 2 = z
    static void Reflect(TypeBuilder<CapsuleCollider>& t) {
        t.Field("radius", &CapsuleCollider::radius, kRangePositive)
            .Field("height", &CapsuleCollider::height, kRangePositive)
            .Field("direction", &CapsuleCollider::direction);
    }

protected:
    ColliderDesc Describe(Vec3 scale) const override;
};

// A triangle mesh (static level geometry) or, when convex, a hull of the vertices (loose pieces).
class MeshCollider final : public Collider {
    ARENA_BEHAVIOUR(MeshCollider, Collider)
public:
    bool convex = false;
    std::vector<Vec3> vertices;
    std::vector<int32_t> indices;
    static void Reflect(TypeBuilder<MeshCollider>& t) {
        t.Field("convex", &MeshCollider::convex)
            .Field("vertices", &MeshCollider::vertices)
            .Field("indices", &MeshCollider::indices);
    }

protected:
    ColliderDesc Describe(Vec3 scale) const override;
};

}  // namespace engine
