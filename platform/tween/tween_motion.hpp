#pragma once
// The shapes of punch, shake and jump tweens as pure functions of the eased progress u in [0, 1], so they
// can be checked on their own. Each returns an offset from the tween's start value that is exactly zero
// (punch, shake) or exactly the end point (jump) at u = 1.
#include <cstdint>

#include "platform/math/vec3.hpp"

namespace engine {

// Number of half-swings of a punch or shake: `vibrato` per second, at least two.
int VibrationSegments(int vibrato, float duration);

// A punch: out along `punch`, then back and forth with decaying swings. Elasticity 0 never swings past
// the start; 1 swings as far to the other side.
Vec3 PunchOffset(float u, Vec3 punch, int segments, float elasticity);

// A jump: the arc's height above the straight line from start to end, `jumps` hops of height `power`.
float JumpHeight(float u, float power, int jumps);

// A shake: a chain of random waypoints, each turned from the reverse of the previous direction by up to
// `randomness` degrees, scaled per axis by `strength` and, with fade-out, shrinking towards the end. The
// walker is deterministic for a seed and moves forward one segment at a time, so a frame costs O(1).
class ShakeWalker {
public:
    void Reset(uint32_t seed, Vec3 strength, int segments, float randomness, bool fadeOut);
    Vec3 Offset(float u);

private:
    Vec3 Waypoint(int k);  // k in [0, segments]: 0 and `segments` are the start
    void StepTo(int k);

    uint32_t seed_ = 1;
    Vec3 strength_;
    int segments_ = 2;
    float randomness_ = 90.0f;
    bool fadeOut_ = true;
    int index_ = -1;  // the segment whose ends are a_, b_
    Vec3 dir_;
    Vec3 a_, b_;
};

}  // namespace engine
