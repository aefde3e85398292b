#pragma once
// Component-wise helpers on Vec3: masks and clamped blends. Pure functions.
#include "platform/math/vec3.hpp"

class Vector3Ex {
public:
    Vector3Ex() = delete;

    // v * mask per component: a mask of (1, 0, 1) keeps x and z.
    static engine::Vec3 Mask(engine::Vec3 v, engine::Vec3 mask);
    // v * (1 - mask) per component: a mask of (1, 0, 1) keeps only y.
    static engine::Vec3 InvMask(engine::Vec3 v, engine::Vec3 mask);
    // Straight blend from v to `to`, t clamped to [0, 1].
    static engine::Vec3 Lerp(engine::Vec3 v, engine::Vec3 to, float t);
    // Blend that eases in and out (3t^2 - 2t^3), t clamped to [0, 1].
    static engine::Vec3 SmoothStep(engine::Vec3 v, engine::Vec3 to, float t);
};
