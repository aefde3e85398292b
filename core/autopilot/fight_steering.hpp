#pragma once
// Where the autopilot tilts the joystick during a fight: towards the nearest living opponent until it is
// in sight and well inside the gun's range, then holding that distance while strafing from side to side
// (backing off when too close), and to the nearest health pack when hurt. Routes come from the
// navigation mesh, so it walks around walls instead of into them. It only answers a direction on the
// ground (x, z); pressing the joystick is the caller's business. Its side changes come from its own random
// stream, so the same seed makes the same choices.
#include <cstdint>
#include <span>
#include <vector>

#include "platform/math/vec3.hpp"
#include "platform/reflect/layer_mask.hpp"

namespace engine {
class NavMesh;
}

class FightSteering {
public:
    struct Situation {
        engine::Vec3 self;
        float healthFraction = 1.0f;
        float gunRange = 10.0f;
        std::span<const engine::Vec3> opponents;    // living ones
        std::span<const engine::Vec3> healthPacks;  // lying and not yet taken
        const engine::NavMesh* mesh = nullptr;      // may be null: straight lines then
        engine::LayerMask sightBlockers;            // what hides an opponent from the gun
        float time = 0.0f;                          // game seconds
    };

    // Below this share of health it goes for a health pack when one lies in the level.
    static constexpr float kHurt = 0.45f;
    // The band kept from the target, as shares of the gun's range.
    static constexpr float kNear = 0.45f, kFar = 0.75f;

    explicit FightSteering(std::uint64_t seed);

    // The ground direction to walk (unit length, y 0), or zero to stand.
    engine::Vec3 Choose(const Situation& s);

private:
    engine::Vec3 Towards(const Situation& s, engine::Vec3 goal);
    bool Walkable(const Situation& s, engine::Vec3 dir, float distance) const;
    float NextRandom();

    std::uint64_t state_;
    float side_ = 1.0f;
    float sideUntil_ = 0.0f;
    std::vector<engine::Vec3> corners_;
};
