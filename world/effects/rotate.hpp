#pragma once
// Spins the object steadily about its own axes.
#include "platform/math/vec3.hpp"
#include "platform/scene/behaviour.hpp"

class Rotate : public engine::Behaviour {
    ARENA_BEHAVIOUR(Rotate, engine::Behaviour)
public:
    static void Reflect(engine::TypeBuilder<Rotate>& t) { t.Field("Speed", &Rotate::Speed); }

    engine::Vec3 Speed;  // degrees per second per axis

    void OnFrame() override;
};
