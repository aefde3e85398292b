#pragma once
// The pickup receiver on every character's own object, next to a trigger collider: a pickup whose
// collider enters the trigger is collected by this character. A dead character's object is inactive, so
// the dead collect nothing.
#include "platform/scene/behaviour.hpp"

class Collector : public engine::Behaviour {
    ARENA_BEHAVIOUR(Collector, engine::Behaviour)
public:
    void OnOverlapBegin(engine::Collider& other) override;
};
