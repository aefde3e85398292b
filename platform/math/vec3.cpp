/*
 * Measures, projects, limits and turns vectors. Slerp and RotateTowards split their inputs into
 * length and unit direction, treat the two separately, and share RotateInPlane for the turn.
 * Vectors too short to have a direction fall back to straight-line movement.
 */
#include "platform/math/vec3.hpp"

#include <algorithm>

namespace engine {

Vec3 Vec3::MoveTowards(Vec3 current, Vec3 target, float maxDelta) {
    Vec3 d = target - current;
    float len = d.Length();
    // The zero test matters when maxDelta is negative, where the first test would let a division
    // by zero through.
    if (len <= maxDelta || len == 0.0f) return target;
    return current + d / len * maxDelta;
}

float Vec3::Angle(Vec3 from, Vec3 to) {
    float denom = std::sqrt(from.SqrLength() * to.SqrLength());
    if (denom < 1e-15f) return 0.0f;
    // Rounding can push the cosine just past 1, where acos returns NaN.
    float c = std::clamp(Dot(from, to) / denom, -1.0f, 1.0f);
    return std::acos(c) * kRad2Deg;
}

float Vec3::SignedAngle(Vec3 from, Vec3 to, Vec3 axis) {
    float a = Angle(from, to);
    // A zero dot product keeps the angle positive, so opposite vectors give +180.
    return Dot(axis, Cross(from, to)) < 0.0f ? -a : a;
}

Vec3 Vec3::Project(Vec3 v, Vec3 onNormal) {
    float sq = onNormal.SqrLength();
    if (sq < 1e-12f) return Zero();
    return onNormal * (Dot(v, onNormal) / sq);
}

Vec3 Vec3::ProjectOnPlane(Vec3 v, Vec3 planeNormal) {
    return v - Project(v, planeNormal);
}

Vec3 Vec3::Reflect(Vec3 direction, Vec3 normal) {
    return direction - normal * (2.0f * Dot(direction, normal));
}

Vec3 Vec3::ClampMagnitude(Vec3 v, float maxLength) {
    float sq = v.SqrLength();
    if (sq > maxLength * maxLength) return v / std::sqrt(sq) * maxLength;
    return v;
}

namespace {
// Rotates unit vector `a` towards unit vector `b` by `angle` radians in their common plane.
Vec3 RotateInPlane(Vec3 a, Vec3 b, float angle) {
    Vec3 axis = Vec3::Cross(a, b);
    if (axis.SqrLength() < 1e-12f) {
        // Parallel or opposite: pick any perpendicular axis.
        axis = Vec3::Cross(a, std::fabs(a.x) < 0.9f ? Vec3::Right() : Vec3::Up());
    }
    axis = axis.Normalized();
    // Unit length and on b's side of a, so the sum below stays a unit vector.
    Vec3 perp = Vec3::Cross(axis, a);
    return a * std::cos(angle) + perp * std::sin(angle);
}
}  // namespace

Vec3 Vec3::Slerp(Vec3 a, Vec3 b, float t) {
    t = Clamp01(t);
    float la = a.Length(), lb = b.Length();
    if (la < 1e-6f || lb < 1e-6f) return LerpUnclamped(a, b, t);
    Vec3 na = a / la, nb = b / lb;
    float angle = std::acos(std::clamp(Dot(na, nb), -1.0f, 1.0f));
    return RotateInPlane(na, nb, angle * t) * (la + (lb - la) * t);
}

Vec3 Vec3::RotateTowards(Vec3 current, Vec3 target, float maxRadians, float maxLengthDelta) {
    float lc = current.Length(), lt = target.Length();
    if (lc < 1e-6f || lt < 1e-6f) return MoveTowards(current, target, maxLengthDelta);
    Vec3 nc = current / lc, nt = target / lt;
    float angle = std::acos(std::clamp(Dot(nc, nt), -1.0f, 1.0f));
    // Qualified because the member MoveTowards hides the scalar one.
    float len = engine::MoveTowards(lc, lt, maxLengthDelta);
    // Stops on the target direction instead of turning past it.
    if (angle <= maxRadians) return nt * len;
    return RotateInPlane(nc, nt, maxRadians) * len;
}

}  // namespace engine
