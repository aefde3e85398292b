/*
 * Projects world points to pixels through a view-projection matrix, and turns pixels back into
 * rays through its inverse, which Set computes once per camera change.
 */
#include "platform/ui/screen_projector.hpp"

namespace engine {

namespace {
// Clip-space coordinates (x, y, z, w) of a point.
void ToClip(const Mat4& m, Vec3 p, float out[4]) {
    for (int r = 0; r < 4; ++r) out[r] = m.At(r, 0) * p.x + m.At(r, 1) * p.y + m.At(r, 2) * p.z + m.At(r, 3);
}
}  // namespace

void MatrixScreenProjector::Set(const Mat4& viewProjection, Vec2 screenSize) {
    viewProjection_ = viewProjection;
    inverse_ = viewProjection.Inverse();
    screen_ = screenSize;
}

Vec3 MatrixScreenProjector::WorldToScreen(Vec3 world) const {
    float c[4];
    ToClip(viewProjection_, world, c);
    // Avoids dividing by zero; the zero depth returned does not count as in front of the camera.
    if (c[3] == 0.0f) return {0, 0, 0};
    float nx = c[0] / c[3], ny = c[1] / c[3];
    return {(nx + 1.0f) * 0.5f * screen_.x, (ny + 1.0f) * 0.5f * screen_.y, c[3]};
}

ScreenRay MatrixScreenProjector::RayThroughScreenPoint(Vec2 pixel) const {
    float nx = pixel.x / screen_.x * 2.0f - 1.0f;
    float ny = pixel.y / screen_.y * 2.0f - 1.0f;
    // Unprojects the pixel on the near and far clip planes; the ray starts on the near one and
    // points at the far one.
    Vec3 nearPoint = inverse_.ProjectPoint({nx, ny, -1.0f});
    Vec3 farPoint = inverse_.ProjectPoint({nx, ny, 1.0f});
    return {nearPoint, (farPoint - nearPoint).Normalized()};
}

}  // namespace engine
