/*
 * Builds rotations from angles, axes or directions, blends them, and reads them back as angles.
 * The blending and measuring functions expect unit quaternions, because they take Dot as the
 * cosine of half the angle between two rotations. As q and -q are the same rotation, they drop or
 * flip the sign first, which keeps to the shorter way round. RotateTowards chains Angle into
 * Slerp, which hands nearly equal inputs to Lerp.
 */
#include "platform/math/quat.hpp"

#include <algorithm>
#include <cmath>

namespace engine {

Quat Quat::Euler(float xDeg, float yDeg, float zDeg) {
    float hx = xDeg * kDeg2Rad * 0.5f, hy = yDeg * kDeg2Rad * 0.5f, hz = zDeg * kDeg2Rad * 0.5f;
    // The sine of a zero is that zero (its sign kept) and its cosine one, exactly: most rotations the
    // animator writes turn about one axis, so two of the three pairs are known without the library.
    auto half = [](float h, float& s, float& c) {
        if (h == 0.0f) {
            s = h;
            c = 1.0f;
        } else {
            s = std::sin(h);
            c = std::cos(h);
        }
    };
    float sx, cx, sy, cy, sz, cz;
    half(hx, sx, cx);
    half(hy, sy, cy);
    half(hz, sz, cz);
    Quat qx{sx, 0, 0, cx};
    Quat qy{0, sy, 0, cy};
    Quat qz{0, 0, sz, cz};
    // The rightmost factor turns a vector first. EulerAngles inverts exactly this product, so a
    // new order here needs new formulas there.
    return qy * qx * qz;
}

Quat Quat::AngleAxis(float degrees, Vec3 axis) {
    Vec3 n = axis.Normalized();
    // Normalized gives an exact zero for an axis too short to have a direction, so the exact
    // comparison is enough.
    if (n.SqrLength() == 0.0f) return Identity();
    float h = degrees * kDeg2Rad * 0.5f;
    float s = std::sin(h);
    return {n.x * s, n.y * s, n.z * s, std::cos(h)};
}

namespace {
// Each branch solves for one component first, as s / 4, and divides by s to get the others. Taking
// w when the trace is positive, and otherwise the component of the largest diagonal entry, keeps s
// well away from zero. A half turn about y has the diagonal -1, 1, -1: the trace is -1, the third
// branch gives s = 4, and the result is (0, 1, 0, 0).
Quat FromBasis(Vec3 r, Vec3 u, Vec3 f) {
    // Columns r, u, f of a rotation matrix.
    float m00 = r.x, m01 = u.x, m02 = f.x;
    float m10 = r.y, m11 = u.y, m12 = f.y;
    float m20 = r.z, m21 = u.z, m22 = f.z;
    float trace = m00 + m11 + m22;
    Quat q;
    if (trace > 0.0f) {
        float s = std::sqrt(trace + 1.0f) * 2.0f;
        q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
    } else if (m00 > m11 && m00 > m22) {
        float s = std::sqrt(1.0f + m00 - m11 - m22) * 2.0f;
        q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
    } else if (m11 > m22) {
        float s = std::sqrt(1.0f + m11 - m00 - m22) * 2.0f;
        q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
    } else {
        float s = std::sqrt(1.0f + m22 - m00 - m11) * 2.0f;
        q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
    }
    return q.Normalized();
}
}  // namespace

Quat Quat::FacingRotation(Vec3 forward, Vec3 up) {
    Vec3 f = forward.Normalized();
    if (f.SqrLength() == 0.0f) return Identity();
    Vec3 r = Vec3::Cross(up, f);
    // A zero `up` lands here too. The substitute must not be parallel to f, hence the switch to
    // Forward once f is almost vertical.
    if (r.SqrLength() < 1e-10f) {
        // Looking along `up`: any right vector perpendicular to forward will do.
        r = Vec3::Cross(std::fabs(f.y) < 0.99f ? Vec3::Up() : Vec3::Forward(), f);
    }
    // f and r are now perpendicular unit vectors, so their cross product u is already unit length.
    r = r.Normalized();
    Vec3 u = Vec3::Cross(f, r);
    return FromBasis(r, u, f);
}

Quat Quat::RotationBetween(Vec3 from, Vec3 to) {
    Vec3 a = from.Normalized(), b = to.Normalized();
    float d = std::clamp(Vec3::Dot(a, b), -1.0f, 1.0f);
    if (d > 0.999999f) return Identity();
    // Opposite vectors have a vanishing cross product and so no axis of their own; any
    // perpendicular one serves for the half turn. Right works unless a lies along x.
    if (d < -0.999999f) {
        Vec3 axis = Vec3::Cross(Vec3::Right(), a);
        if (axis.SqrLength() < 1e-6f) axis = Vec3::Cross(Vec3::Up(), a);
        return AngleAxis(180.0f, axis);
    }
    Vec3 c = Vec3::Cross(a, b);
    // (a × b, 1 + a · b) is the wanted quaternion scaled by 2cos(θ/2), so normalizing replaces the
    // trigonometry. From x to y it is (0, 0, 1, 1), which becomes 90° about z. A zero input gives
    // (0, 0, 0, 1), the identity.
    return Quat{c.x, c.y, c.z, 1.0f + d}.Normalized();
}

Quat Quat::Lerp(Quat a, Quat b, float t) {
    t = Clamp01(t);
    // After the flip the dot product is not negative, so a blend of unit inputs cannot pass
    // through zero.
    if (Dot(a, b) < 0.0f) b = {-b.x, -b.y, -b.z, -b.w};
    return Quat{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t}
        .Normalized();
}

Quat Quat::Slerp(Quat a, Quat b, float t) {
    t = Clamp01(t);
    float d = Dot(a, b);
    if (d < 0.0f) {
        b = {-b.x, -b.y, -b.z, -b.w};
        d = -d;
    }
    // Near d = 1 the sine below approaches zero and the weights lose precision; over so small an
    // arc Lerp is practically the same.
    if (d > 0.9995f) return Lerp(a, b, t);
    float theta = std::acos(std::clamp(d, -1.0f, 1.0f));
    float s = std::sin(theta);
    float wa = std::sin((1.0f - t) * theta) / s, wb = std::sin(t * theta) / s;
    return Quat{a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb}
        .Normalized();
}

float Quat::Angle(Quat a, Quat b) {
    float d = std::min(std::fabs(Dot(a, b)), 1.0f);
    // Rotations less than about 0.16° apart count as equal, since acos is too coarse in floats
    // this close to 1.
    return d > 1.0f - 1e-6f ? 0.0f : std::acos(d) * 2.0f * kRad2Deg;
}

Quat Quat::RotateTowards(Quat from, Quat to, float maxDegrees) {
    float angle = Angle(from, to);
    // Returning the target avoids dividing by zero and ends the approach exactly on it. With 90°
    // to go and a step of 30°, t below is 1/3.
    if (angle == 0.0f) return to;
    return Slerp(from, to, std::min(1.0f, maxDegrees / angle));
}

Vec3 Quat::EulerAngles() const {
    // fmod keeps the sign of its input, so negatives are shifted up. A tiny negative plus 360 can
    // round to 360 itself, which the last line turns into 0.
    auto wrap = [](float deg) {
        float r = std::fmod(deg, 360.0f);
        if (r < 0.0f) r += 360.0f;
        return r >= 360.0f ? 0.0f : r;
    };
    Quat q = Normalized();
    float sinX = 2.0f * (q.w * q.x - q.y * q.z);
    Vec3 e;
    if (std::fabs(sinX) < 0.99999f) {
        e.x = std::asin(sinX);
        e.y = std::atan2(2.0f * (q.x * q.z + q.w * q.y), 1.0f - 2.0f * (q.x * q.x + q.y * q.y));
        e.z = std::atan2(2.0f * (q.x * q.y + q.w * q.z), 1.0f - 2.0f * (q.x * q.x + q.z * q.z));
    } else {
        // Gimbal lock: pitch is ±90°, fold the roll into the yaw.
        e.x = std::copysign(kPi * 0.5f, sinX);
        // Only yaw minus roll (at +90°) or yaw plus roll (at -90°) can be recovered here:
        // Euler(90, 30, 10) reads back as (90, 20, 0).
        e.y = std::atan2(-2.0f * (q.x * q.z - q.w * q.y), 1.0f - 2.0f * (q.y * q.y + q.z * q.z));
        e.z = 0.0f;
    }
    return {wrap(e.x * kRad2Deg), wrap(e.y * kRad2Deg), wrap(e.z * kRad2Deg)};
}

void Quat::ToAngleAxis(float& degrees, Vec3& axis) const {
    Quat q = Normalized();
    // Keeps the angle within 180°: 270° about y comes back as 90° about -y.
    if (q.w < 0.0f) q = {-q.x, -q.y, -q.z, -q.w};
    degrees = 2.0f * std::acos(std::clamp(q.w, -1.0f, 1.0f)) * kRad2Deg;
    float s = std::sqrt(std::max(0.0f, 1.0f - q.w * q.w));
    axis = s < 1e-6f ? Vec3::Right() : Vec3{q.x / s, q.y / s, q.z / s};
}

}  // namespace engine
