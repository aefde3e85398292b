#pragma once
// Where the autopilot tilts the joystick during a fight: along the navigation mesh towards the nearest
// living opponent until it is in sight and in range, then holding a distance just outside the reach of
// the opponents' guns (when its own reaches further) and inside its own, strafing from side to side; and
// to the nearest health pack when hurt, and to a token lying nearer than the nearest opponent. Routes come
// from the navigation mesh and every step is checked against it, so it walks around walls instead of into
// them. It only answers a direction on the ground (x, z); pressing the joystick is the caller's business. Its
// side changes come from its own random stream, so the same seed makes the same choices.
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
    struct Opponent {
        engine::Vec3 position;
        float gunRange = 10.0f;
    };
    struct Situation {
        engine::Vec3 self;
        float healthFraction = 1.0f;
        float gunRange = 10.0f;
        std::span<const Opponent> opponents;        // living ones
        std::span<const engine::Vec3> healthPacks;  // lying and not yet taken
        std::span<const engine::Vec3> tokens;       // lying and not yet taken (timed token levels)
        const engine::NavMesh* mesh = nullptr;      // may be null: straight lines then
        engine::LayerMask sightBlockers;            // what hides an opponent from the gun
        float time = 0.0f;                          // game seconds
    };

    // Below this share of health it goes for a health pack when one lies in the level: against guns as
    // good as its own, healing early wins more fights than pressing on.
    static constexpr float kHurt = 0.8f;
    // Closest and farthest kept from the target, and the distance held against a gun that reaches as far
    // as ours, as shares of the own gun's range.
    static constexpr float kNearest = 0.5f, kFarthest = 0.85f, kEven = 0.7f;
    // Kept beyond an opponent's reach by this much.
    static constexpr float kOutOfReach = 1.0f;
    // Seconds without the target in sight after which the other opponents' reach no longer holds the
    // character back: a wary player still goes and finds the last ones hiding behind cover.
    static constexpr float kBoldAfter = 6.0f;

    explicit FightSteering(std::uint64_t seed);

    // The ground direction to walk (unit length, y 0), or zero to stand.
    engine::Vec3 Choose(const Situation& s);

private:
    engine::Vec3 Towards(const Situation& s, engine::Vec3 goal);
    bool Walkable(const Situation& s, engine::Vec3 dir, float distance) const;
    float NextRandom();

    std::uint64_t state_;
    engine::Vec3 last_;
    float side_ = 1.0f;
    float sideUntil_ = 0.0f;
    // When the chosen opponent was last in sight; after a long while without one, caution gives way.
    float lastSightAt_ = 0.0f;
    std::vector<engine::Vec3> corners_;
};
