#include "core/camera/camera_manager.hpp"

#include <cstdint>

#include "platform/camera/camera_brain.hpp"

engine::VirtualCamera* CameraManager::ActiveCamera() const {
    auto* brain = engine::FindFirst<engine::CameraBrain>();
    if (brain == nullptr) return nullptr;
    engine::VirtualCamera* live = brain->ActiveVirtualCamera();
    return live != nullptr ? live->Obj().GetBehaviour<engine::VirtualCamera>() : nullptr;
}

void CameraManager::SetCameraActive(engine::VirtualCamera* camera) {
    const std::vector<engine::VirtualCamera*> cameras = engine::FindAll<engine::VirtualCamera>();
    std::int32_t priority = 0;
    for (engine::VirtualCamera* c : cameras) c->Priority = priority++;
    // The requested camera may sit on an inactive object and so be missing from the search; it still
    // ends above all of them.
    if (camera != nullptr) camera->Priority = priority;
}
