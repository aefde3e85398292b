#pragma once
// Turns the object to the main camera's orientation after everything else has moved, so a label over the
// arena always reads square-on.
#include "platform/scene/behaviour.hpp"

class FaceCamera : public engine::Behaviour {
    ARENA_BEHAVIOUR(FaceCamera, engine::Behaviour)
public:
    void LateUpdate() override;
};
