/*
 * Computes offsets for punches, hops and shakes. Punch and jump are closed formulas of progress,
 * while a shake keeps state: Reset stores its settings, Offset picks the current segment, StepTo
 * works out that segment's two ends and Waypoint gives each end its length. Reset has to come
 * before a new shake's first Offset.
 */
#include "platform/tween/tween_motion.hpp"

#include <cmath>

#include "platform/math/quat.hpp"

namespace engine {
namespace {

// A small hash-based generator: the same seed and index give the same number on every machine.
uint32_t Hash(uint32_t x) {
    x ^= x >> 16;
    x *= 0x7feb352du;
    x ^= x >> 15;
    x *= 0x846ca68bu;
    x ^= x >> 16;
    return x;
}
float Unit(uint32_t seed, uint32_t salt) {  // in [0, 1)
    // The top 24 bits fit a float exactly, so the largest result is 16777215/16777216 and never
    // rounds up to 1.
    return static_cast<float>(Hash(seed * 0x9e3779b9u + salt) >> 8) * (1.0f / 16777216.0f);
}

}  // namespace

int VibrationSegments(int vibrato, float duration) {
    // The cast drops the fraction: 10 per second over 0.58 s gives 5. Short, zero or negative
    // durations fall back to 2.
    int n = static_cast<int>(static_cast<float>(vibrato) * duration);
    return n < 2 ? 2 : n;
}

Vec3 PunchOffset(float u, Vec3 punch, int segments, float elasticity) {
    if (u <= 0.0f || u >= 1.0f) return {};
    float swing = std::sin(kPi * static_cast<float>(segments) * u);
    // Elasticity weakens just the half-swings behind the start. With 4 segments, elasticity 0.5
    // and u = 0.375, the sine is -1, halved to -0.5, then faded by 0.625 to -0.3125 of the punch.
    if (swing < 0.0f) swing *= Clamp01(elasticity);
    return punch * (swing * (1.0f - u));
}

float JumpHeight(float u, float power, int jumps) {
    if (u <= 0.0f || u >= 1.0f || jumps <= 0) return 0.0f;
    float hops = u * static_cast<float>(jumps);
    float p = hops - std::floor(hops);
    // The parabola is 0 at both ends of a hop and 1 in its middle: with two jumps, u = 0.25 gives
    // p = 0.5 and the full power.
    return power * 4.0f * p * (1.0f - p);
}

void ShakeWalker::Reset(uint32_t seed, Vec3 strength, int segments, float randomness, bool fadeOut) {
    seed_ = seed;
    strength_ = strength;
    segments_ = segments < 2 ? 2 : segments;
    randomness_ = randomness;
    fadeOut_ = fadeOut;
    // Marks that no segment is ready, so the next StepTo draws a first direction from the new
    // seed.
    index_ = -1;
}

Vec3 ShakeWalker::Waypoint(int k) {
    if (k <= 0 || k >= segments_) return {};
    // With 5 segments, waypoints 1 to 4 get 1, 0.75, 0.5 and 0.25. The divisor is at least 1
    // because segments_ is never below 2.
    float fade = fadeOut_ ? 1.0f - static_cast<float>(k - 1) / static_cast<float>(segments_ - 1) : 1.0f;
    return Vec3::Scale(dir_, strength_) * fade;
}

void ShakeWalker::StepTo(int k) {
    // Each direction is built from the one before, so going backwards means walking again from the
    // first segment. The same seed then repeats the same path.
    if (k < index_ || index_ < 0) {
        index_ = 0;
        // First direction: uniform on the sphere.
        float z = Unit(seed_, 1) * 2.0f - 1.0f;
        float a = Unit(seed_, 2) * 2.0f * kPi;
        float r = std::sqrt(std::fmax(0.0f, 1.0f - z * z));
        dir_ = {r * std::cos(a), r * std::sin(a), z};
        a_ = {};
        b_ = Waypoint(1);
    }
    while (index_ < k) {
        ++index_;
        // Direction of waypoint index_ + 1: the reverse of the last one, turned about a random axis
        // across it by up to `randomness` degrees.
        uint32_t salt = static_cast<uint32_t>(index_) * 4u + 8u;
        // A direction close to vertical would give a cross product with up that is almost zero,
        // leaving no usable axis, so right stands in.
        Vec3 helper = std::fabs(dir_.y) < 0.9f ? Vec3::Up() : Vec3::Right();
        Vec3 side = Vec3::Cross(dir_, helper).Normalized();
        Vec3 axis = Quat::AngleAxis(Unit(seed_, salt) * 360.0f, dir_) * side;
        float angle = (Unit(seed_, salt + 1) * 2.0f - 1.0f) * randomness_;
        dir_ = (Quat::AngleAxis(angle, axis) * -dir_).Normalized();
        a_ = b_;
        b_ = Waypoint(index_ + 1);
    }
}

Vec3 ShakeWalker::Offset(float u) {
    if (u <= 0.0f || u >= 1.0f) return {};
    float s = u * static_cast<float>(segments_);
    int k = static_cast<int>(s);
    if (k >= segments_) return {};
    StepTo(k);
    return Vec3::LerpUnclamped(a_, b_, s - static_cast<float>(k));
}

}  // namespace engine
