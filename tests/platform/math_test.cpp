/*
 * Pins down the conventions of the math types: left-handed axes with y up, angles in degrees, and
 * products in which the right factor acts first. Most checks apply a rotation or matrix to a
 * vector and compare the result within a tolerance, which avoids depending on how a quaternion
 * happens to be stored. Two tests compare bits instead, because there a faster route has to give
 * exactly the result of the plain one.
 */
#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>

#include "platform/math/math.hpp"

using namespace engine;

namespace {
// The tolerance is absolute and applies to each component, so large vectors need a wider one.
void ExpectNear(Vec3 a, Vec3 b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}
}  // namespace

TEST(Math, EulerAppliesRollThenPitchThenYaw) {
    // Yaw 90 turns forward to the right; pitch 90 turns forward down (left-handed, y up).
    ExpectNear(Quat::Euler(0, 90, 0) * Vec3::Forward(), Vec3::Right());
    ExpectNear(Quat::Euler(90, 0, 0) * Vec3::Forward(), Vec3::Down());
    ExpectNear(Quat::Euler(0, 0, 90) * Vec3::Right(), Vec3::Up());
    Quat q = Quat::Euler(30, 40, 50);
    // The rightmost factor acts first: roll by 50, then pitch by 30, then yaw by 40.
    Quat expected = Quat::Euler(0, 40, 0) * Quat::Euler(30, 0, 0) * Quat::Euler(0, 0, 50);
    ExpectNear(q * Vec3(1, 2, 3), expected * Vec3(1, 2, 3));
}

TEST(Math, EulerOfZeroAnglesIsTheLibrarySineAndCosine) {
    // Euler takes the sine of a zero angle as that zero (its sign kept) and its cosine as one, without the
    // library; the result must be the library's to the bit.
    const auto viaLibrary = [](float x, float y, float z) {
        // Quaternions use half the angle. The order of these multiplications affects rounding, so
        // changing it could break the bitwise match.
        const float hx = x * kDeg2Rad * 0.5f, hy = y * kDeg2Rad * 0.5f, hz = z * kDeg2Rad * 0.5f;
        return Quat{0, std::sin(hy), 0, std::cos(hy)} * Quat{std::sin(hx), 0, 0, std::cos(hx)} *
               Quat{0, 0, std::sin(hz), std::cos(hz)};
    };
    // The sine of -0 is -0, so negative zeros are tried on different axes, also next to angles
    // that are not zero.
    const float cases[][3] = {{0, 0, 0},      {-0.0f, 0, 0}, {0, -0.0f, 7},
                              {12, 0, -0.0f}, {-3, 45, 0},   {1, 2, 3}};
    for (const auto& c : cases) {
        const Quat got = Quat::Euler(c[0], c[1], c[2]), want = viaLibrary(c[0], c[1], c[2]);
        using Bits = std::array<uint32_t, 4>;
        // Float comparison treats 0 and -0 as equal; comparing the bits tells them apart.
        EXPECT_EQ(std::bit_cast<Bits>(got), std::bit_cast<Bits>(want)) << c[0] << " " << c[1] << " " << c[2];
    }
}

TEST(Math, EulerAnglesRoundTrip) {
    // Components lie between 0 and 360, so a pitch of 300 stands for -60. A pitch of 89 sits just
    // short of 90, where yaw and roll can no longer be told apart.
    const Vec3 cases[] = {{10, 20, 30}, {0, 270, 0}, {300, 45, 10}, {89, 10, 0}, {0, 0, 359}};
    for (Vec3 e : cases) {
        Vec3 back = Quat::Euler(e).EulerAngles();
        // Compares the rotations first, then the angles themselves with a looser tolerance of 0.05
        // degrees.
        ExpectNear(Quat::Euler(back) * Vec3(1, 2, 3), Quat::Euler(e) * Vec3(1, 2, 3), 1e-3f);
        ExpectNear(back, e, 0.05f);
    }
}

TEST(Math, LookRotationPointsForwardAlongTarget) {
    Vec3 dir = Vec3(1, 0.5f, -2).Normalized();
    Quat q = Quat::FacingRotation(dir);
    ExpectNear(q * Vec3::Forward(), dir);
    EXPECT_NEAR(Vec3::Dot(q * Vec3::Right(), Vec3::Up()), 0.0f, 1e-5f);  // no roll
    // Straight up is the awkward case: the view direction is parallel to the up axis, so the two
    // give no sideways direction.
    ExpectNear(Quat::FacingRotation(Vec3::Up()) * Vec3::Forward(), Vec3::Up());
}

TEST(Math, AnglesAndSlerp) {
    EXPECT_NEAR(Vec3::Angle(Vec3::Forward(), Vec3::Right()), 90.0f, 1e-4f);
    EXPECT_NEAR(Vec3::SignedAngle(Vec3::Forward(), Vec3::Right(), Vec3::Up()), 90.0f, 1e-4f);
    EXPECT_NEAR(Quat::Angle(Quat::Identity(), Quat::Euler(0, 60, 0)), 60.0f, 1e-3f);
    // The length is blended along with the direction: halfway between lengths 1 and 3 is 2, at 45
    // degrees.
    ExpectNear(Vec3::Slerp(Vec3::Forward(), Vec3::Right() * 3, 0.5f),
               Vec3(0.70710678f, 0, 0.70710678f) * 2.0f);
    ExpectNear(Quat::Slerp(Quat::Identity(), Quat::Euler(0, 90, 0), 0.5f) * Vec3::Forward(),
               Vec3(0.70710678f, 0, 0.70710678f));
    ExpectNear(Vec3::ProjectOnPlane({1, 2, 3}, Vec3::Up()), {1, 0, 3});
    ExpectNear(Quat::RotationBetween(Vec3::Up(), Vec3::Forward()) * Vec3::Up(), Vec3::Forward());
    ExpectNear(Quat::AngleAxis(90, Vec3::Up()) * Vec3::Forward(), Vec3::Right());
}

TEST(Math, MatricesInvertAndCompose) {
    Mat4 m = Mat4::TRS({1, 2, 3}, Quat::Euler(10, 20, 30), {2, 3, 4});
    ExpectNear(m.Inverse().ApplyToPoint(m.ApplyToPoint({5, -6, 7})), {5, -6, 7}, 1e-3f);
    ExpectNear(m.ApplyToPoint({0, 0, 0}), {1, 2, 3});
    // Scaling acts first: (1, 1, 1) becomes (2, 2, 2) and then moves to (3, 2, 2). The other order
    // would give (4, 2, 2).
    ExpectNear((Mat4::Translate({1, 0, 0}) * Mat4::Scale({2, 2, 2})).ProjectPoint({1, 1, 1}), {3, 2, 2});
}

TEST(Math, TheAffineProductOfPlacementsIsTheGeneralOneToTheBit) {
    // Mixes a negative zero, a large offset and a tiny scale, where a different order of rounding
    // would show up.
    const Mat4 placements[] = {
        Mat4::TRS({1, 2, 3}, Quat::Euler(10, 20, 30), {2, 3, 4}),
        Mat4::TRS({-0.0f, 0, 0}, Quat::Euler(0, -90, 0), {1, 1, 1}),
        Mat4::TRS({0.3f, -7.1f, 1e4f}, Quat::Euler(179, 0.5f, -45), {0.01f, 5, 1}),
        Mat4::Identity(),
    };
    for (const Mat4& a : placements)
        for (const Mat4& b : placements) {
            const Mat4 general = a * b, affine = a.ComposeAffine(b);
            for (int c = 0; c < 4; ++c)
                for (int r = 0; r < 4; ++r)
                    EXPECT_EQ(std::bit_cast<std::uint32_t>(affine.m[c][r]),
                              std::bit_cast<std::uint32_t>(general.m[c][r]))
                        << "column " << c << " row " << r;
        }
}

TEST(Math, BoundsEncapsulateAndClosestPoint) {
    // Starts as a single point at the origin, which stays inside: adding (2, -1, 4) moves the
    // minimum in y and the maximum in x and z.
    Bounds b({0, 0, 0}, Vec3::Zero());
    b.Encapsulate(Vec3{2, -1, 4});
    ExpectNear(b.Min(), {0, -1, 0});
    ExpectNear(b.Max(), {2, 0, 4});
    // Each coordinate is clamped by itself: x from 5 to 2, y from 5 to 0, while z = 1 is already
    // within range. A point inside comes back unchanged.
    ExpectNear(b.ClosestPoint({5, 5, 1}), {2, 0, 1});
    ExpectNear(b.ClosestPoint({1, -0.5f, 2}), {1, -0.5f, 2});
}
