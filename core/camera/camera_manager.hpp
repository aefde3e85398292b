#pragma once
// Decides which of the scene's virtual cameras is live. The camera brain shows the enabled virtual
// camera of highest priority, so making one live means lifting it strictly above every other, whatever
// priorities were authored.
#include "platform/camera/virtual_camera.hpp"
#include "util/singleton.hpp"

class CameraManager : public Singleton<CameraManager> {
    ARENA_BEHAVIOUR(CameraManager, engine::Behaviour)
public:
    // The virtual camera on the object of the brain's live camera, or null without a brain or a camera.
    engine::VirtualCamera* ActiveCamera() const;
    // Numbers the active scenes' virtual cameras 0 … n − 1 in search order and gives `camera` n.
    void SetCameraActive(engine::VirtualCamera* camera);
};
