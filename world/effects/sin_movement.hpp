#pragma once
// Bobs the object up and down about its first-frame height and turns it slowly: pickups use it so they
// read as things to take rather than scenery.
#include "platform/math/vec3.hpp"
#include "platform/scene/behaviour.hpp"

class SinMovement : public engine::Behaviour {
    ARENA_BEHAVIOUR(SinMovement, engine::Behaviour)
public:
    static void Reflect(engine::TypeBuilder<SinMovement>& t);

    float Frequency = 10.0f;
    float Amplitude = 0.3f;
    // Only the direction counts: the turn is one degree per second about it.
    engine::Vec3 RotationSpeed;

    void OnFirstFrame() override;
    void OnFrame() override;

private:
    float startY = 0.0f;
};
