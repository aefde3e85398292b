#pragma once
// Sits on the real camera: every OnAfterFrame it takes the placement of the live virtual camera (the
// enabled one of highest priority). When that changes it blends from wherever the camera stands, even
// mid-blend, to the new one over BlendTime seconds with an ease in and out. A camera on the same object takes
// the blended field of view.
#include "platform/camera/virtual_camera.hpp"

namespace engine {

class CameraBrain : public Behaviour {
    ARENA_BEHAVIOUR(CameraBrain, Behaviour)
public:
    float BlendTime = 2.0f;
    bool IgnoreTimeScale = false;

    static void Reflect(TypeBuilder<CameraBrain>& t);

    // The live virtual camera (the one blended to, during a blend), or nullptr.
    VirtualCamera* ActiveVirtualCamera() const { return live_.Get(); }
    bool IsBlending() const { return blending_; }
    float FieldOfView() const { return fieldOfView_; }

    void Shake(float amplitude, float seconds);
    bool IsShaking() const { return shakeLeft_ > 0.0f; }

    void OnAfterFrame() override;

private:
    Ref<VirtualCamera> live_;
    CameraPose from_;
    float elapsed_ = 0.0f;
    bool blending_ = false;
    float fieldOfView_ = 60.0f;
    float shakeAmplitude_ = 0.0f;
    float shakeLength_ = 0.0f;
    float shakeLeft_ = 0.0f;
};

}  // namespace engine
