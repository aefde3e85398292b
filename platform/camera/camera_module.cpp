/*
 * Keeps the switched-on virtual cameras as a list of raw pointers and picks one by priority. Each
 * listed camera holds a pointer back to the module; the destructor clears these, so a camera that
 * outlives the module does not call into it.
 */
#include "platform/camera/camera_module.hpp"

#include <algorithm>

#include "platform/camera/virtual_camera.hpp"
#include "platform/scene/engine.hpp"

namespace engine {

CameraModule::CameraModule(Engine& engine) : engine_(engine) {
    engine_.AddModule(this);
}

CameraModule::~CameraModule() {
    for (VirtualCamera* c : cameras_) c->module_ = nullptr;
    engine_.RemoveModule(this);
}

void CameraModule::Add(VirtualCamera& camera) {
    camera.module_ = this;
    // The count only grows, so a camera switched off and on again wins over others of equal
    // priority.
    camera.stamp_ = ++stamp_;
    cameras_.push_back(&camera);
}

void CameraModule::Remove(VirtualCamera& camera) {
    cameras_.erase(std::remove(cameras_.begin(), cameras_.end(), &camera), cameras_.end());
    camera.module_ = nullptr;
}

VirtualCamera* CameraModule::Best() const {
    VirtualCamera* best = nullptr;
    for (VirtualCamera* c : cameras_) {
        if (!c->IsLive()) continue;
        if (!best || c->Priority > best->Priority ||
            (c->Priority == best->Priority && c->EnabledStamp() > best->EnabledStamp()))
            best = c;
    }
    return best;
}

}  // namespace engine
