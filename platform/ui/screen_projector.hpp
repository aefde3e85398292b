#pragma once
// How the interface maps between the 3D world and screen pixels, for world-space canvases (health bars
// over characters) and for elements that follow world objects. The renderer supplies the real camera;
// MatrixScreenProjector covers any camera given as a view-projection matrix.
#include "platform/math/mat4.hpp"
#include "platform/math/screen_ray.hpp"
#include "platform/math/vec2.hpp"
#include "platform/math/vec3.hpp"

namespace engine {

class ScreenProjector {
public:
    virtual ~ScreenProjector() = default;
    // Screen pixels (origin bottom left) in x and y; z is the depth in front of the camera (<= 0 behind).
    virtual Vec3 WorldToScreen(Vec3 world) const = 0;
    // The ray from the camera through a pixel.
    virtual ScreenRay RayThroughScreenPoint(Vec2 pixel) const = 0;
};

// A camera given by its view-projection matrix (clip depth in [-1, 1]) and the screen size in pixels.
class MatrixScreenProjector final : public ScreenProjector {
public:
    MatrixScreenProjector(const Mat4& viewProjection, Vec2 screenSize) { Set(viewProjection, screenSize); }
    void Set(const Mat4& viewProjection, Vec2 screenSize);

    Vec3 WorldToScreen(Vec3 world) const override;
    ScreenRay RayThroughScreenPoint(Vec2 pixel) const override;

private:
    Mat4 viewProjection_;
    Mat4 inverse_;
    Vec2 screen_;
};

}  // namespace engine
