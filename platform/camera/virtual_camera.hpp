#pragma once
// A virtual camera: a placement the real camera can take. It follows a target at an offset (world
// space) and aims at a look-at target; without them it keeps its own placement. The camera brain shows
// the enabled one of highest priority (ties go to the one enabled last).
#include <cstdint>

#include "platform/scene/behaviour.hpp"
#include "platform/scene/scene_object.hpp"

namespace engine {

class CameraModule;

struct CameraPose {
    Vec3 position;
    Quat rotation;
    float fieldOfView = 60.0f;
};

class VirtualCamera : public Behaviour {
    ARENA_BEHAVIOUR(VirtualCamera, Behaviour)
public:
    int32_t Priority = 10;
    Ref<SceneObject> Follow;
    Vec3 FollowOffset;
    Ref<SceneObject> LookAt;
    float FieldOfView = 60.0f;

    static void Reflect(TypeBuilder<VirtualCamera>& t);
    ~VirtualCamera() override;

    // Moves this camera's object to where its targets put it, and returns that placement.
    CameraPose UpdatePose();
    uint64_t EnabledStamp() const { return stamp_; }

    void OnSwitchedOn() override;
    void OnSwitchedOff() override;

private:
    friend class CameraModule;
    CameraModule* module_ = nullptr;
    uint64_t stamp_ = 0;
};

}  // namespace engine
