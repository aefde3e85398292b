#pragma once
// A capsule collider that walks by collide-and-slide: Move(motion) moves the object at once, reports every
// collider it met to the object's behaviours (OnWalkerHit) and updates the grounded flag.
#include <vector>

#include "platform/physics/collider.hpp"
#include "platform/physics/contact.hpp"

namespace engine {

class CharacterController final : public Collider {
    ARENA_BEHAVIOUR(CharacterController, Collider)
public:
    float height = 2.0f;
    float radius = 0.5f;
    Vec3 center{0, 1, 0};
    float stepHeight = 0.3f;
    float maxSlope = 45.0f;
    float contactGap = 0.08f;

    static void Reflect(TypeBuilder<CharacterController>& t);

    // Returns the collision flags of the move.
    uint32_t Move(Vec3 motion);
    bool IsGrounded() const;
    Vec3 Velocity() const;
    ControllerId ControllerHandle() const { return controller_; }

    void OnSwitchedOn() override;
    void OnSwitchedOff() override;
    // Pools make a new controller rather than reset this one's move state.
    bool ResetForReuse() override { return false; }

protected:
    ColliderDesc Describe(Vec3 scale) const override;

private:
    friend class PhysicsModule;
    ControllerDesc DescribeController() const;
    ControllerId controller_;
    uint32_t controllerSyncedVersion_ = ~0u;
    std::vector<WalkerHit> hits_;
};

}  // namespace engine
