#pragma once
// A perspective camera on a scene object: looks along the object's forward (+z), up is the object's up.
// Projects world points to screen pixels and back; this needs no GPU, so it works headless too. Screen
// coordinates are pixels from the bottom-left corner, depth in world units along the camera's forward.
//
// The main camera is the enabled camera on the first active object tagged "MainView", or failing that
// the first enabled camera with IsMain set. While at most one camera switched on could answer, that
// one is the answer, read afresh at every ask; with several, the walk's answer is kept until the scene
// changes (see Engine::SceneVersion).
#include <cstdint>
#include "platform/math/screen_ray.hpp"

#include "platform/math/math.hpp"
#include "platform/reflect/enum_traits.hpp"
#include "platform/reflect/layer_mask.hpp"
#include "platform/scene/behaviour.hpp"
#include "platform/scene/scene_object.hpp"

namespace engine {

class Engine;

enum class CameraClear : int32_t { Color = 0, DepthOnly = 1, Nothing = 2 };

}  // namespace engine

ARENA_ENUM_NAMES(engine::CameraClear, {"Color", 0}, {"DepthOnly", 1}, {"Nothing", 2});

namespace engine {

class Camera : public Behaviour {
    ARENA_BEHAVIOUR(Camera, Behaviour)
public:
    static void Reflect(TypeBuilder<Camera>& t);

    float FieldOfView = 60.0f;  // vertical, degrees
    float NearClip = 0.3f;
    float FarClip = 1000.0f;
    Color BackgroundColor{0.19f, 0.30f, 0.47f, 1.0f};
    CameraClear ClearMode = CameraClear::Color;
    LayerMask DrawnLayers = LayerMask::All();
    int32_t Depth = 0;  // cameras draw in increasing depth
    bool IsMain = false;
    bool DrawsToScreen = true;  // false for cameras drawn only inside interface previews
    // Set on an interface preview's camera: it draws only the renderers under this object.
    Ref<SceneObject> DrawOnlyUnder;

    static Camera* Main();
    static Camera* Main(const Engine& engine);

    void OnSwitchedOn() override;
    void OnSwitchedOff() override;

    // The size of what this camera draws into; the renderer keeps it in step with its target.
    void SetPixelSize(int width, int height);
    int PixelWidth() const { return width_; }
    int PixelHeight() const { return height_; }
    float Aspect() const { return height_ > 0 ? float(width_) / float(height_) : 1.0f; }

    Mat4 ViewMatrix() const;
    Mat4 ProjectionMatrix() const;
    Mat4 ViewProjection() const { return ProjectionMatrix() * ViewMatrix(); }

    Vec3 WorldToScreen(Vec3 world) const;
    // (x, y) pixels and z the distance in front of the camera.
    Vec3 ScreenToWorld(Vec3 screen) const;
    // Viewport coordinates run 0..1 across the screen.
    Vec3 WorldToViewport(Vec3 world) const;
    Vec3 ViewportToWorld(Vec3 viewport) const;
    ScreenRay RayThroughScreenPoint(Vec2 screen) const;

private:
    int width_ = 540;
    int height_ = 960;
};

}  // namespace engine
