/*
 * Copies the main camera's orientation onto the object after each frame, doing nothing if no
 * camera was found or it has gone.
 */
#include "world/effects/camera_facing_billboard.hpp"

#include "platform/render/camera.hpp"
#include "platform/scene/scene_object.hpp"

void CameraFacingBillboard::OnFirstFrame() {
    _cam = engine::Ref<engine::Camera>(engine::Camera::Main());
}

void CameraFacingBillboard::OnAfterFrame() {
    if (!_cam) return;
    const engine::Quat r = _cam->Obj().Rotation();
    // Aiming along the camera's forward axis, not at the camera, keeps the object parallel to the
    // view.
    Obj().LookAt(Obj().Position() + r * engine::Vec3{0, 0, 1}, r * engine::Vec3{0, 1, 0});
}
