#pragma once
// A widget that pulses: Bump grows it to bumpScale times its resting scale over the first half of
// bumpDuration and back over the second.
#include "platform/math/vec3.hpp"
#include "platform/scene/behaviour.hpp"

namespace KelvaneTessal::Core {

class Bumpable : public engine::Behaviour {
    ARENA_BEHAVIOUR(Bumpable, engine::Behaviour)
public:
    static void Reflect(engine::TypeBuilder<Bumpable>& t);

    float bumpScale = 1.25f;
    float bumpDuration = 0.2f;

    void Bump();

    void OnFirstFrame() override;
    void OnFrame() override;

private:
    engine::Vec3 _startScale;
    engine::Vec3 _maxScale;
    float _countdown = 0.0f;
};

}  // namespace KelvaneTessal::Core
