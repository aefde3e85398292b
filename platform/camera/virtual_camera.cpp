/*
 * Puts a virtual camera's object where its targets ask, and lists the camera with the engine's
 * camera module while it is switched on. The module sets module_, which doubles as the sign that
 * the camera is listed.
 */
#include "platform/camera/virtual_camera.hpp"

#include "platform/camera/camera_module.hpp"
#include "platform/core/log.hpp"
#include "platform/scene/engine.hpp"

namespace engine {

void VirtualCamera::Reflect(TypeBuilder<VirtualCamera>& t) {
    t.Field("Priority", &VirtualCamera::Priority)
        .Field("Follow", &VirtualCamera::Follow)
        .Field("FollowOffset", &VirtualCamera::FollowOffset)
        .Field("LookAt", &VirtualCamera::LookAt)
        .Field("FieldOfView", &VirtualCamera::FieldOfView);
}

VirtualCamera::~VirtualCamera() {
    if (module_) module_->Remove(*this);
}

void VirtualCamera::OnSwitchedOn() {
    // Already listed: a second Add would enter the camera twice.
    if (module_) return;
    if (auto* m = Engine::HasCurrent() ? Engine::Current().FindModule<CameraModule>() : nullptr) {
        m->Add(*this);
    } else {
        Log::Error("VirtualCamera on '" + Obj().Name() +
                   "': the engine has no camera module; no brain will show it");
    }
}

void VirtualCamera::OnSwitchedOff() {
    if (module_) module_->Remove(*this);
}

CameraPose VirtualCamera::UpdatePose() {
    SceneObject& self = Obj();
    // The position is set first because the aim below is taken from it.
    if (SceneObject* f = Follow.Get()) self.SetPosition(f->Position() + FollowOffset);
    if (SceneObject* l = LookAt.Get()) {
        Vec3 to = l->Position() - self.Position();
        // A target within 0.0001 units gives no usable direction, so the old rotation stays.
        if (to.SqrLength() > 1e-8f) self.SetRotation(Quat::FacingRotation(to));
    }
    return {self.Position(), self.Rotation(), FieldOfView};
}

}  // namespace engine
