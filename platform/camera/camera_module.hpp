#pragma once
// The enabled virtual cameras of one engine, for the camera brains to choose from. It fills no frame
// slot: the brains choose and blend in their OnAfterFrame, after animation, once targets have moved.
#include <cstdint>
#include <vector>

#include "platform/scene/engine_module.hpp"

namespace engine {

class Engine;
class VirtualCamera;

class CameraModule final : public EngineModule {
public:
    explicit CameraModule(Engine& engine);
    ~CameraModule() override;
    CameraModule(const CameraModule&) = delete;
    CameraModule& operator=(const CameraModule&) = delete;

    // The enabled camera of highest priority (ties: the one enabled last), or nullptr.
    VirtualCamera* Best() const;
    const std::vector<VirtualCamera*>& Cameras() const { return cameras_; }

    void Add(VirtualCamera& camera);
    void Remove(VirtualCamera& camera);

private:
    Engine& engine_;
    std::vector<VirtualCamera*> cameras_;
    uint64_t stamp_ = 0;
};

}  // namespace engine
