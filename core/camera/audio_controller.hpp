#pragma once
// Applies the scene's global audio pause when the scene starts (menus that should stay silent, say).
#include "platform/reflect/field_type.hpp"
#include "platform/scene/behaviour.hpp"

class AudioController : public engine::Behaviour {
    ARENA_BEHAVIOUR(AudioController, engine::Behaviour)
public:
    static void Reflect(engine::TypeBuilder<AudioController>& t);

    bool Pause = false;

    void OnFirstFrame() override;
};
