#pragma once
// A ray from a camera through a screen point.
#include "platform/math/vec3.hpp"

namespace engine {

struct ScreenRay {
    Vec3 origin;
    Vec3 direction;  // unit length
    Vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

}  // namespace engine
