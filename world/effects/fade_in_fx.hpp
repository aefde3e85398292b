#pragma once
// Fades a panel's images and texts in from transparent every time the panel is switched on.
#include "platform/scene/behaviour.hpp"

class FadeInFx : public engine::Behaviour {
    ARENA_BEHAVIOUR(FadeInFx, engine::Behaviour)
public:
    static void Reflect(engine::TypeBuilder<FadeInFx>& t);

    float Duration = 0.5f;
    float Delay = 0.0f;

    void OnSwitchedOn() override;
};
