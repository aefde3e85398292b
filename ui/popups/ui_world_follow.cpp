/*
 * Projects the target's position through the main camera, and leaves the element untouched
 * whenever the target or camera is missing.
 */
#include "ui/popups/ui_world_follow.hpp"

void UiWorldFollow::Reflect(engine::TypeBuilder<UiWorldFollow>& t) {
    t.Field("_followTarget", &UiWorldFollow::_followTarget)
        .Field("_followOffset", &UiWorldFollow::_followOffset);
}

void UiWorldFollow::Init(engine::SceneObject* followTarget, engine::Vec3 offset) {
    _followTarget = followTarget;
    _followOffset = offset;
    // Places the element at once instead of waiting for the next interface draw.
    UpdateView();
}

engine::Camera* UiWorldFollow::GetCam() {
    if (!_cam) _cam = engine::Camera::Main();
    return _cam.Get();
}

void UiWorldFollow::UpdateView() {
    const engine::SceneObject* target = _followTarget.Get();
    if (target == nullptr) return;
    engine::Camera* cam = GetCam();
    if (cam == nullptr) return;
    // The offset is in world units, added before projection; the resulting depth is dropped.
    const engine::Vec3 screen = cam->WorldToScreen(target->Position() + _followOffset);
    Obj().SetPosition(engine::Vec3{screen.x, screen.y, 0.0f});
}
