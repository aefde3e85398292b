/*
 * Masks and blends vectors one component at a time; both blends clamp t first, so a t of 1.5 lands
 * exactly on the target.
 */
#include "util/vector3_ex.hpp"

#include "platform/math/scalar.hpp"

using engine::Vec3;

Vec3 Vector3Ex::Mask(Vec3 v, Vec3 mask) {
    return {v.x * mask.x, v.y * mask.y, v.z * mask.z};
}

Vec3 Vector3Ex::InvMask(Vec3 v, Vec3 mask) {
    return {v.x * (1.0f - mask.x), v.y * (1.0f - mask.y), v.z * (1.0f - mask.z)};
}

Vec3 Vector3Ex::Lerp(Vec3 v, Vec3 to, float t) {
    t = engine::Clamp01(t);
    return {v.x + (to.x - v.x) * t, v.y + (to.y - v.y) * t, v.z + (to.z - v.z) * t};
}

Vec3 Vector3Ex::SmoothStep(Vec3 v, Vec3 to, float t) {
    t = engine::Clamp01(t);
    // At t = 0.25 this gives s = 0.156, a slower start than the straight blend; r is the share
    // left to v.
    float s = -2.0f * t * t * t + 3.0f * t * t;
    float r = 1.0f - s;
    return {to.x * s + v.x * r, to.y * s + v.y * r, to.z * s + v.z * r};
}
