#include "platform/camera/camera_brain.hpp"

#include <algorithm>
#include <cmath>

#include "platform/camera/camera_module.hpp"
#include "platform/render/camera.hpp"
#include "platform/scene/engine.hpp"

namespace engine {
namespace {

float EaseInOut(float t) {
    t = Clamp01(t);
    return t * t * (3.0f - 2.0f * t);
}

}  // namespace

void CameraBrain::Reflect(TypeBuilder<CameraBrain>& t) {
    t.Field("BlendTime", &CameraBrain::BlendTime).Field("IgnoreTimeScale", &CameraBrain::IgnoreTimeScale);
}

void CameraBrain::Shake(float amplitude, float seconds) {
    if (!(seconds > 0.0f) || !(amplitude > 0.0f)) return;
    const float now = shakeLeft_ > 0.0f ? shakeAmplitude_ * shakeLeft_ / shakeLength_ : 0.0f;
    if (amplitude < now) return;
    shakeAmplitude_ = amplitude;
    shakeLength_ = seconds;
    shakeLeft_ = seconds;
}

void CameraBrain::OnAfterFrame() {
    auto* cameras = Engine::Current().FindModule<CameraModule>();
    VirtualCamera* best = cameras ? cameras->Best() : nullptr;
    if (!best) return;  // nothing to show: the camera stays where it is
    SceneObject& self = Obj();
    if (best != live_.Get()) {
        const bool first = live_.IsEmpty();
        live_ = best;
        from_ = {self.Position(), self.Rotation(), fieldOfView_};
        elapsed_ = 0.0f;
        blending_ = !first && BlendTime > 0.0f;  // the first camera is taken at once
    }
    CameraPose to = best->UpdatePose();
    if (blending_) {
        elapsed_ += IgnoreTimeScale ? Time::RealFrameStep() : Time::FrameStep();
        if (elapsed_ + 1e-5f >= BlendTime) blending_ = false;  // frame times summed in floats
    }
    if (blending_) {
        float e = EaseInOut(elapsed_ / BlendTime);
        self.SetPositionAndRotation(Vec3::LerpUnclamped(from_.position, to.position, e),
                                    Quat::Slerp(from_.rotation, to.rotation, e));
        fieldOfView_ = LerpUnclamped(from_.fieldOfView, to.fieldOfView, e);
    } else {
        self.SetPositionAndRotation(to.position, to.rotation);
        fieldOfView_ = to.fieldOfView;
    }
    if (shakeLeft_ > 0.0f) {
        shakeLeft_ = std::max(0.0f, shakeLeft_ - Time::FrameStep());
        const float fade = shakeLeft_ / shakeLength_;
        // Two incommensurate wobbles per axis: irregular enough to read as a jolt, and repeatable.
        const float t = shakeLeft_ * 60.0f;
        const Vec3 wobble{std::sin(t * 1.7f) * 0.7f + std::sin(t * 3.1f) * 0.3f,
                          std::sin(t * 2.3f + 1.0f) * 0.7f + std::sin(t * 4.3f) * 0.3f, 0.0f};
        self.SetPosition(self.Position() + self.Rotation() * (wobble * (shakeAmplitude_ * fade)));
    }
    // The lens belongs to the shot: a rig authors its field of view with its offset, so the real camera
    // must take it too or the framing the rig was tuned for is lost.
    if (auto* lens = self.GetBehaviour<Camera>()) lens->FieldOfView = fieldOfView_;
}

}  // namespace engine
