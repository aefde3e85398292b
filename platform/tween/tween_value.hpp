/*
 * Gives several value types one flat layout of four floats, so a single addition and a single
 * interpolation serve them all. Unused lanes stay zero. The stored type is not recorded, so a
 * reader must ask for the same type that was put in.
 */
#pragma once
// The value a tween animates, whatever its type: up to four floats (a float, a Vec3, a Color or a Quat).
#include "platform/math/color.hpp"
#include "platform/math/quat.hpp"
#include "platform/math/vec3.hpp"

namespace engine {

struct TweenValue {
    float v[4] = {0, 0, 0, 0};

    constexpr TweenValue() = default;
    constexpr TweenValue(float f) : v{f, 0, 0, 0} {}
    constexpr TweenValue(Vec3 p) : v{p.x, p.y, p.z, 0} {}
    constexpr TweenValue(Color c) : v{c.r, c.g, c.b, c.a} {}
    constexpr TweenValue(Quat q) : v{q.x, q.y, q.z, q.w} {}

    constexpr float AsFloat() const { return v[0]; }
    constexpr Vec3 AsVec3() const { return {v[0], v[1], v[2]}; }
    constexpr Color AsColor() const { return {v[0], v[1], v[2], v[3]}; }
    constexpr Quat AsQuat() const { return {v[0], v[1], v[2], v[3]}; }

    constexpr TweenValue operator+(const TweenValue& o) const {
        TweenValue r;
        for (int i = 0; i < 4; ++i) r.v[i] = v[i] + o.v[i];
        return r;
    }
    // Progress outside 0 to 1 is allowed, so an overshooting ease can pass the end: from 2 to 10
    // at 1.25 gives 12. Rotations are blended lane by lane too, and the result is not brought back
    // to unit length.
    static constexpr TweenValue LerpUnclamped(const TweenValue& a, const TweenValue& b, float t) {
        TweenValue r;
        for (int i = 0; i < 4; ++i) r.v[i] = a.v[i] + (b.v[i] - a.v[i]) * t;
        return r;
    }
    constexpr bool operator==(const TweenValue&) const = default;
};

}  // namespace engine
