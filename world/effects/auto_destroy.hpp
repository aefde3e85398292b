#pragma once
// Removes its object once a delay of game time has passed: effects clean up after themselves.
#include "platform/scene/behaviour.hpp"

class AutoDestroy : public engine::Behaviour {
    ARENA_BEHAVIOUR(AutoDestroy, engine::Behaviour)
public:
    static void Reflect(engine::TypeBuilder<AutoDestroy>& t) { t.Field("Delay", &AutoDestroy::Delay); }

    float Delay = 1.0f;

    void OnFirstFrame() override;
    void OnFrame() override;
    bool ResetForReuse() override {
        left = 0.0f;
        return true;
    }

private:
    float left = 0.0f;
};
