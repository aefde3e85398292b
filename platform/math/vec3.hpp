/*
 * Holds the small vector operations inline and declares the longer ones, which are defined in
 * vec3.cpp. Angles come back in degrees from Angle and SignedAngle, but RotateTowards takes
 * radians. Functions that need a direction treat very short vectors as having none and return a
 * fallback value instead of dividing by a length near zero.
 */
#pragma once
// Three-component vector for positions, directions and scales. The world is left-handed with y up and z
// forward, as the authored content expects.
#include <cmath>

#include "platform/math/scalar.hpp"

namespace engine {

struct Vec3 {
    float x = 0.0f, y = 0.0f, z = 0.0f;

    constexpr Vec3() = default;
    constexpr Vec3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}

    constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vec3 operator-() const { return {-x, -y, -z}; }
    constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vec3 operator/(float s) const { return {x / s, y / s, z / s}; }
    constexpr Vec3& operator+=(Vec3 o) {
        x += o.x;
        y += o.y;
        z += o.z;
        return *this;
    }
    constexpr Vec3& operator-=(Vec3 o) {
        x -= o.x;
        y -= o.y;
        z -= o.z;
        return *this;
    }
    constexpr Vec3& operator*=(float s) {
        x *= s;
        y *= s;
        z *= s;
        return *this;
    }
    constexpr Vec3& operator/=(float s) {
        x /= s;
        y /= s;
        z /= s;
        return *this;
    }
    constexpr bool operator==(const Vec3&) const = default;
    // No range check: an index other than 0 or 1 reaches z.
    float& operator[](int i) { return i == 0 ? x : (i == 1 ? y : z); }
    float operator[](int i) const { return i == 0 ? x : (i == 1 ? y : z); }

    float Length() const { return std::sqrt(x * x + y * y + z * z); }
    constexpr float SqrLength() const { return x * x + y * y + z * z; }
    // Callers can detect a missing direction by testing the result for an exact zero, since
    // lengths up to 1e-5 give Vec3{}.
    Vec3 Normalized() const {
        float l = Length();
        return l > 1e-5f ? *this / l : Vec3{};
    }

    static constexpr float Dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    // Perpendicular to both inputs, and zero when they are parallel. Swapping the arguments flips
    // the sign: Cross(Up, Forward) is Right, Cross(Forward, Up) is Left.
    static constexpr Vec3 Cross(Vec3 a, Vec3 b) {
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    static constexpr Vec3 Scale(Vec3 a, Vec3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
    static float Distance(Vec3 a, Vec3 b) { return (a - b).Length(); }
    static Vec3 Lerp(Vec3 a, Vec3 b, float t) { return LerpUnclamped(a, b, Clamp01(t)); }
    // A t outside 0 to 1 extrapolates along the line: from 0 to 10, t = 1.5 gives 15, where Lerp
    // stops at 10.
    static constexpr Vec3 LerpUnclamped(Vec3 a, Vec3 b, float t) { return a + (b - a) * t; }
    // Taken per component, so the result may equal neither input. fmin and fmax skip a NaN when
    // the other value is a number.
    static Vec3 Min(Vec3 a, Vec3 b) {
        return {std::fmin(a.x, b.x), std::fmin(a.y, b.y), std::fmin(a.z, b.z)};
    }
    static Vec3 Max(Vec3 a, Vec3 b) {
        return {std::fmax(a.x, b.x), std::fmax(a.y, b.y), std::fmax(a.z, b.z)};
    }
    // Never overshoots: within maxDelta it returns the target itself, so repeated steps end
    // exactly there.
    static Vec3 MoveTowards(Vec3 current, Vec3 target, float maxDelta);
    // Unsigned angle in degrees between two directions.
    static float Angle(Vec3 from, Vec3 to);
    // Signed angle in degrees from `from` to `to` around `axis`.
    static float SignedAngle(Vec3 from, Vec3 to, Vec3 axis);
    // onNormal may have any length, as its square is divided out; a nearly zero one gives zero.
    // ProjectOnPlane subtracts this result, so it then returns v unchanged.
    static Vec3 Project(Vec3 v, Vec3 onNormal);
    static Vec3 ProjectOnPlane(Vec3 v, Vec3 planeNormal);
    // The normal must be unit length, since nothing here divides its length out. (1, -1, 0) off Up
    // gives (1, 1, 0).
    static Vec3 Reflect(Vec3 direction, Vec3 normal);
    // Shortens only; a vector within maxLength is returned untouched, zero included.
    static Vec3 ClampMagnitude(Vec3 v, float maxLength);
    // Spherical interpolation of directions: the angle and the length are interpolated separately.
    static Vec3 Slerp(Vec3 a, Vec3 b, float t);
    // Rotates `current` towards `target` by at most maxRadians of angle and maxLengthDelta of length.
    static Vec3 RotateTowards(Vec3 current, Vec3 target, float maxRadians, float maxLengthDelta);

    static constexpr Vec3 Zero() { return {0, 0, 0}; }
    static constexpr Vec3 One() { return {1, 1, 1}; }
    static constexpr Vec3 Up() { return {0, 1, 0}; }
    static constexpr Vec3 Down() { return {0, -1, 0}; }
    static constexpr Vec3 Forward() { return {0, 0, 1}; }
    static constexpr Vec3 Back() { return {0, 0, -1}; }
    static constexpr Vec3 Right() { return {1, 0, 0}; }
    static constexpr Vec3 Left() { return {-1, 0, 0}; }
};

// Lets the scalar stand on the left, which a member operator cannot offer.
constexpr Vec3 operator*(float s, Vec3 v) {
    return v * s;
}

}  // namespace engine
