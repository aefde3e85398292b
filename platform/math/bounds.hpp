#pragma once
// Axis-aligned box given by its centre and half-extents.
#include "platform/math/vec3.hpp"

namespace engine {

struct Bounds {
    Vec3 center;
    Vec3 extents;

    constexpr Bounds() = default;
    // From a centre and a full size, like an authored box collider.
    constexpr Bounds(Vec3 center_, Vec3 size) : center(center_), extents(size * 0.5f) {}
    static constexpr Bounds FromMinMax(Vec3 mn, Vec3 mx) { return Bounds((mn + mx) * 0.5f, mx - mn); }

    constexpr Vec3 Size() const { return extents * 2.0f; }
    constexpr Vec3 Min() const { return center - extents; }
    constexpr Vec3 Max() const { return center + extents; }
    void SetMinMax(Vec3 mn, Vec3 mx) { *this = FromMinMax(mn, mx); }
    void Encapsulate(Vec3 point) { SetMinMax(Vec3::Min(Min(), point), Vec3::Max(Max(), point)); }
    void Encapsulate(const Bounds& b) {
        Encapsulate(b.Min());
        Encapsulate(b.Max());
    }
    void Expand(float amount) { extents += Vec3::One() * (amount * 0.5f); }
    bool Contains(Vec3 p) const {
        Vec3 mn = Min(), mx = Max();
        return p.x >= mn.x && p.x <= mx.x && p.y >= mn.y && p.y <= mx.y && p.z >= mn.z && p.z <= mx.z;
    }
    bool Intersects(const Bounds& b) const {
        Vec3 a0 = Min(), a1 = Max(), b0 = b.Min(), b1 = b.Max();
        return a0.x <= b1.x && a1.x >= b0.x && a0.y <= b1.y && a1.y >= b0.y && a0.z <= b1.z && a1.z >= b0.z;
    }
    // The point of the box nearest to `p` (p itself when inside).
    Vec3 ClosestPoint(Vec3 p) const { return Vec3::Min(Vec3::Max(p, Min()), Max()); }
    float SqrDistance(Vec3 p) const { return (ClosestPoint(p) - p).SqrLength(); }
    constexpr bool operator==(const Bounds&) const = default;
};

}  // namespace engine
