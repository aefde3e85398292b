#pragma once
// What one camera can see: its view volume as six planes (normal x, y, z and offset, normals pointing
// inwards, unit length so distances are in world units), taken from its view-projection matrix.
#include "platform/math/mat4.hpp"
#include "platform/math/vec3.hpp"

namespace engine {

struct ViewVolume {
    float planes[6][4] = {};

    // False (and the planes left as they were) when the matrix has no volume to take (a degenerate or
    // non-finite projection).
    bool SetFrom(const Mat4& viewProjection);
    bool SeesSphere(Vec3 center, float radius) const {
        for (const auto& p : planes)
            if (p[0] * center.x + p[1] * center.y + p[2] * center.z + p[3] < -radius) return false;
        return true;
    }
};

}  // namespace engine
