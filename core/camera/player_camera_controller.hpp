#pragma once
// On the user's character rig: switches between the camera that follows the character during play and
// the one that frames its victory dance.
#include "platform/camera/virtual_camera.hpp"
#include "platform/reflect/field_type.hpp"

class PlayerCameraController : public engine::Behaviour {
    ARENA_BEHAVIOUR(PlayerCameraController, engine::Behaviour)
public:
    static void Reflect(engine::TypeBuilder<PlayerCameraController>& t);

    engine::Ref<engine::VirtualCamera> FollowCamera;
    engine::Ref<engine::VirtualCamera> WinCamera;

    void OnFirstFrame() override;  // play starts on the follow camera
    void SetCameraFollowActive();
    void SetCameraWinActive();
};
