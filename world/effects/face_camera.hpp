#pragma once
// Turns the object to the main camera's orientation after everything else has moved, so a label over the
// arena always reads square-on.
#include "platform/core/object.hpp"
#include "platform/scene/behaviour.hpp"

namespace engine {
class Camera;
}

class FaceCamera : public engine::Behaviour {
    ARENA_BEHAVIOUR(FaceCamera, engine::Behaviour)
public:
    void OnAfterFrame() override;

private:
    // Finding the main camera walks the scene; it is looked for again only once this one is gone or off,
    // so that a level full of labels does not walk it once per label per frame.
    engine::Ref<engine::Camera> cam;
};
