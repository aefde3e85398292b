/*
 * Makes FollowCamera or WinCamera live through CameraManager, the follow one from the first frame.
 * A null reference still renumbers the scene's cameras, so the last one found ranks highest.
 */
#include "core/camera/player_camera_controller.hpp"

#include "core/camera/camera_manager.hpp"

void PlayerCameraController::Reflect(engine::TypeBuilder<PlayerCameraController>& t) {
    t.Field("FollowCamera", &PlayerCameraController::FollowCamera)
        .Field("WinCamera", &PlayerCameraController::WinCamera);
}

void PlayerCameraController::OnFirstFrame() {
    SetCameraFollowActive();
}

void PlayerCameraController::SetCameraFollowActive() {
    CameraManager::Instance().SetCameraActive(FollowCamera.Get());
}

void PlayerCameraController::SetCameraWinActive() {
    CameraManager::Instance().SetCameraActive(WinCamera.Get());
}
