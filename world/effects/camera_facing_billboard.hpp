#pragma once
// Like FaceCamera, but keeps the camera it found on its first frame.
#include "platform/core/object.hpp"
#include "platform/scene/behaviour.hpp"

namespace engine {
class Camera;
}

class CameraFacingBillboard : public engine::Behaviour {
    ARENA_BEHAVIOUR(CameraFacingBillboard, engine::Behaviour)
public:
    void OnFirstFrame() override;
    void OnAfterFrame() override;

private:
    engine::Ref<engine::Camera> _cam;
};
