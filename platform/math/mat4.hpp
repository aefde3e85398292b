#pragma once
// 4×4 matrix, column-major (m[col][row]) as OpenGL takes it; vectors are columns (M × v).
#include "platform/math/quat.hpp"
#include "platform/math/vec3.hpp"

namespace engine {

struct Mat4 {
    float m[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};

    static constexpr Mat4 Identity() { return Mat4{}; }
    static Mat4 Translate(Vec3 t);
    static Mat4 Rotate(Quat q);
    static Mat4 Scale(Vec3 s);
    static Mat4 TRS(Vec3 t, Quat r, Vec3 s);
    // Right-handed clip space with depth in [-1, 1]; fovY in degrees.
    static Mat4 Perspective(float fovYDeg, float aspect, float zNear, float zFar);
    static Mat4 Orthographic(float left, float right, float bottom, float top, float zNear, float zFar);
    // View matrix of a camera at `eye` looking along its forward (+z in world).
    static Mat4 View(Vec3 eye, Quat rotation);

    float& At(int row, int col) { return m[col][row]; }
    float At(int row, int col) const { return m[col][row]; }
    Mat4 operator*(const Mat4& o) const;
    // *this × o for matrices whose bottom rows are exactly 0 0 0 1 (a TRS, and every product of them):
    // the same sums in the same order as operator*, without the terms multiplied by o's exact zeros and
    // with its one taken as exact. A sum that starts at +0 never holds -0, so adding a zero never
    // changed it: the result is operator*'s to the bit (for finite values), for a quarter of the work.
    // Every world matrix of the scene graph is made with it.
    Mat4 ComposeAffine(const Mat4& o) const;
    Mat4 Inverse() const;
    Mat4 Transposed() const;
    // Full projective transform of a point (divides by w).
    Vec3 ProjectPoint(Vec3 p) const;
    // Affine transform of a point (ignores the projective row).
    Vec3 ApplyToPoint(Vec3 p) const;
    Vec3 ApplyToVector(Vec3 v) const;
    Vec3 GetPosition() const { return {m[3][0], m[3][1], m[3][2]}; }
    const float* Data() const { return &m[0][0]; }
};

}  // namespace engine
