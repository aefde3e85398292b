#include "core/autopilot/fight_steering.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/navigation/navmesh.hpp"
#include "platform/physics/physics.hpp"

namespace {

using engine::Vec3;

// Sight lines run at chest height, where the guns are.
constexpr Vec3 kChest{0.0f, 1.0f, 0.0f};
// A step is free when this much ground lies ahead on the mesh.
constexpr float kProbe = 1.5f;
// Path corners closer than this are behind us already.
constexpr float kCornerReached = 0.3f;
// Directions weighed when holding a distance, and how far ahead each is judged.
constexpr int kDirections = 16;
constexpr float kStep = 1.0f;
// How long one strafing side is kept, in game seconds.
constexpr float kSideMin = 0.8f, kSideMax = 2.2f;

Vec3 Flat(Vec3 v) {
    v.y = 0.0f;
    return v.SqrLength() > 1e-8f ? v.Normalized() : Vec3::Zero();
}

float FlatDistance(Vec3 a, Vec3 b) {
    const float dx = a.x - b.x, dz = a.z - b.z;
    return std::sqrt(dx * dx + dz * dz);
}

}  // namespace

FightSteering::FightSteering(std::uint64_t seed)
    : state_(seed * 0x9E3779B97F4A7C15ull + 0x632BE59BD9B4E019ull) {
    corners_.reserve(32);
}

float FightSteering::NextRandom() {
    // splitmix64: small, and the same on every machine.
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    z ^= z >> 31;
    return static_cast<float>(z >> 40) / static_cast<float>(1ull << 24);
}

bool FightSteering::Walkable(const Situation& s, Vec3 dir, float distance) const {
    if (!s.mesh) return true;
    const engine::NavRayHit hit = s.mesh->CastRay(s.self, s.self + dir * distance);
    return !hit.hit;
}

Vec3 FightSteering::Towards(const Situation& s, Vec3 goal) {
    if (s.mesh && s.mesh->FindPath(s.self, goal, corners_) != engine::NavPathStatus::Invalid) {
        for (const Vec3& c : corners_)
            if (FlatDistance(c, s.self) > kCornerReached) return Flat(c - s.self);
    }
    return Flat(goal - s.self);
}

Vec3 FightSteering::Choose(const Situation& s) {
    const Opponent* target = nullptr;
    float distance = std::numeric_limits<float>::max();
    for (const Opponent& o : s.opponents) {
        const float d = FlatDistance(o.position, s.self);
        if (d < distance) distance = d, target = &o;
    }

    // Hurt: the nearest health pack, still keeping out of reach where the way allows.
    const Vec3* pack = nullptr;
    if (s.healthFraction < kHurt) {
        float packDistance = std::numeric_limits<float>::max();
        for (const Vec3& p : s.healthPacks) {
            const float d = FlatDistance(p, s.self);
            if (d < packDistance) packDistance = d, pack = &p;
        }
    }
    if (!target && !pack) return last_ = Vec3::Zero();

    Vec3 route = Vec3::Zero(), strafe = Vec3::Zero();
    bool holdDistance = false;
    float wanted = 0.0f;
    if (pack) {
        route = Towards(s, *pack);
    } else {
        const bool inSight =
            !engine::Physics::CastSegment(s.self + kChest, target->position + kChest, s.sightBlockers);
        // Past the target's reach when ours is clearly longer; otherwise well inside ours, where the held
        // target is not lost at the edge of the range.
        const float beyond = target->gunRange + kOutOfReach;
        wanted =
            beyond < s.gunRange * kFarthest ? std::max(beyond, s.gunRange * kNearest) : s.gunRange * kEven;
        // Out of sight or too far: the way there, along the mesh, around the walls.
        if (!inSight || distance > wanted) route = Towards(s, target->position);
        if (inSight) {
            lastSightAt_ = s.time;
            holdDistance = true;
            if (s.time >= sideUntil_) {
                side_ = NextRandom() < 0.5f ? -1.0f : 1.0f;
                sideUntil_ = s.time + kSideMin + (kSideMax - kSideMin) * NextRandom();
            }
            const Vec3 toTarget = Flat(target->position - s.self);
            strafe = {-toTarget.z * side_, 0.0f, toTarget.x * side_};
        }
    }

    // Scores a ring of directions one step ahead: along the route, near the wanted distance once in
    // sight, out of the reach of the opponents it is not fighting, on walkable ground, on the chosen side
    // and close to the last direction (no jitter).
    const bool bold = !holdDistance && s.time - lastSightAt_ > kBoldAfter;
    Vec3 best = Vec3::Zero();
    float bestScore = -std::numeric_limits<float>::max();
    for (int i = 0; i < kDirections; ++i) {
        const float a = static_cast<float>(i) * (6.2831853f / static_cast<float>(kDirections));
        const Vec3 dir{std::cos(a), 0.0f, std::sin(a)};
        if (!Walkable(s, dir, kProbe)) continue;
        const Vec3 next = s.self + dir * kStep;
        float score = 1.5f * Vec3::Dot(dir, route);
        if (holdDistance) score -= std::fabs(FlatDistance(next, target->position) - wanted);
        for (const Opponent& o : s.opponents) {
            if (bold) break;
            if (&o == target && holdDistance) continue;
            const float inside = o.gunRange + kOutOfReach - FlatDistance(next, o.position);
            // Within another gun's reach only counts where that gun can see us: cover is cover.
            if (inside > 0.0f &&
                !engine::Physics::CastSegment(next + kChest, o.position + kChest, s.sightBlockers))
                score -= 1.0f + 0.5f * inside;
        }
        score += 0.6f * Vec3::Dot(dir, strafe) + 0.4f * Vec3::Dot(dir, last_);
        if (score > bestScore) bestScore = score, best = dir;
    }
    if (bestScore == -std::numeric_limits<float>::max()) side_ = -side_;
    return last_ = best;
}
