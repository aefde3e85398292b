#include "platform/render/camera.hpp"

#include <cmath>

#include "platform/reflect/enum_traits.hpp"
#include "platform/scene/engine.hpp"
#include "platform/scene/scene_object.hpp"

namespace engine {

void Camera::Reflect(TypeBuilder<Camera>& t) {
    t.Field("FieldOfView", &Camera::FieldOfView)
        .Field("NearClip", &Camera::NearClip)
        .Field("FarClip", &Camera::FarClip)
        .Field("BackgroundColor", &Camera::BackgroundColor)
        .Field("ClearMode", &Camera::ClearMode)
        .Field("DrawnLayers", &Camera::DrawnLayers)
        .Field("Depth", &Camera::Depth)
        .Field("IsMain", &Camera::IsMain)
        .Field("DrawsToScreen", &Camera::DrawsToScreen);
}

Camera* Camera::Main() {
    return Engine::HasCurrent() ? Main(Engine::Current()) : nullptr;
}

// Hooks run with their own engine current.
void Camera::OnSwitchedOn() {
    if (!Engine::HasCurrent()) return;
    auto& on = Engine::Current().SwitchedOnCameras();
    std::erase_if(on, [](const Ref<Behaviour>& c) { return c.Get() == nullptr; });  // destroyed while on
    on.emplace_back(this);
}

void Camera::OnSwitchedOff() {
    if (!Engine::HasCurrent()) return;
    std::erase_if(Engine::Current().SwitchedOnCameras(),
                  [this](const Ref<Behaviour>& c) { return c.Get() == this || c.Get() == nullptr; });
}

Camera* Camera::Main(const Engine& engine) {
    // The usual case by far: one camera, or none (a headless fight). Only a camera switched on can be
    // the answer, so when at most one of those could answer there is nothing to walk.
    Camera* only = nullptr;
    int candidates = 0;
    for (const Ref<Behaviour>& kept : engine.SwitchedOnCameras()) {
        auto* c = static_cast<Camera*>(kept.Get());
        if (c && c->Enabled() && c->Obj().ActiveInTree() && (c->IsMain || c->Obj().HasTag("MainView"))) {
            only = c;
            ++candidates;
        }
    }
    if (candidates <= 1) return only;
    // Asked many times a frame (labels, markers, the interface), while the scene seldom changes in a
    // way that could move the answer: keep it until the scene version moves. IsMain and the tag are
    // read again on the kept camera, so clearing either takes effect at once.
    Engine::CachedFind& kept = engine.MainViewFind();
    if (kept.version == engine.SceneVersion()) {
        auto* c = static_cast<Camera*>(kept.found.Get());
        if (!c) {
            if (kept.found.IsEmpty()) return nullptr;
        } else if (c->Enabled() && c->Obj().ActiveInTree() && (c->IsMain || c->Obj().HasTag("MainView"))) {
            return c;
        }
    }
    Camera* tagged = nullptr;
    Camera* flagged = nullptr;
    engine.VisitActive([&](SceneObject& o) {
        if (tagged == nullptr && o.HasTag("MainView"))
            if (Camera* c = o.GetBehaviour<Camera>(); c && c->Enabled()) tagged = c;
        if (flagged == nullptr)
            if (Camera* c = o.GetBehaviour<Camera>(); c && c->Enabled() && c->IsMain) flagged = c;
        return tagged == nullptr;
    });
    Camera* found = tagged ? tagged : flagged;
    kept.version = engine.SceneVersion();
    kept.found = found;
    return found;
}

void Camera::SetPixelSize(int width, int height) {
    width_ = width > 0 ? width : 1;
    height_ = height > 0 ? height : 1;
}

Mat4 Camera::ViewMatrix() const {
    return Mat4::View(Obj().Position(), Obj().Rotation());
}

Mat4 Camera::ProjectionMatrix() const {
    return Mat4::Perspective(FieldOfView, Aspect(), NearClip, FarClip);
}

Vec3 Camera::WorldToViewport(Vec3 world) const {
    Vec3 eye = Obj().Position();
    Vec3 local = Quat::Inverse(Obj().Rotation()) * (world - eye);
    float t = std::tan(FieldOfView * kDeg2Rad * 0.5f);
    float depth = local.z;
    // Points behind the camera come out mirrored, as a projection does; their depth is negative.
    float d = std::fabs(depth) > 1e-7f ? depth : 1e-7f;
    float nx = local.x / (d * t * Aspect());
    float ny = local.y / (d * t);
    return {nx * 0.5f + 0.5f, ny * 0.5f + 0.5f, depth};
}

Vec3 Camera::WorldToScreen(Vec3 world) const {
    Vec3 v = WorldToViewport(world);
    return {v.x * float(width_), v.y * float(height_), v.z};
}

Vec3 Camera::ViewportToWorld(Vec3 viewport) const {
    float t = std::tan(FieldOfView * kDeg2Rad * 0.5f);
    float nx = viewport.x * 2.0f - 1.0f, ny = viewport.y * 2.0f - 1.0f;
    Vec3 local{nx * t * Aspect() * viewport.z, ny * t * viewport.z, viewport.z};
    return Obj().Position() + Obj().Rotation() * local;
}

Vec3 Camera::ScreenToWorld(Vec3 screen) const {
    return ViewportToWorld({screen.x / float(width_), screen.y / float(height_), screen.z});
}

ScreenRay Camera::RayThroughScreenPoint(Vec2 screen) const {
    Vec3 nearPoint = ScreenToWorld({screen.x, screen.y, NearClip});
    Vec3 eye = Obj().Position();
    return {nearPoint, (nearPoint - eye).Normalized()};
}

}  // namespace engine
