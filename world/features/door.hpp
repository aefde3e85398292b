#pragma once
// A door in a level. It does nothing yet: the levels place it so that a later opening rule has a home.
#include "platform/scene/behaviour.hpp"

class Door : public engine::Behaviour {
    ARENA_BEHAVIOUR(Door, engine::Behaviour)
public:
    void OnFirstFrame() override {}
    void OnFrame() override {}
};
