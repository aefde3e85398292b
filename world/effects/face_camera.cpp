/*
 * Aligns the object with a cached main camera, looking it up again when that one is gone or not
 * live.
 */
#include "world/effects/face_camera.hpp"

#include "platform/render/camera.hpp"
#include "platform/scene/scene_object.hpp"

void FaceCamera::OnAfterFrame() {
    if (!cam || !cam->IsLive()) cam = engine::Ref<engine::Camera>(engine::Camera::Main());
    if (!cam) return;
    const engine::SceneObject& c = cam->Obj();
    Obj().LookAt(Obj().Position() + c.Forward(), c.Up());
}
