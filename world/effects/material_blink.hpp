#pragma once
// Switches a colour of the object's own material between two values on a steady rhythm, so a spot on the
// floor (the healing pad) catches the eye from across the arena.
#include <string>

#include "platform/math/color.hpp"
#include "platform/scene/behaviour.hpp"

namespace engine {
class Material;
}

class MaterialBlink : public engine::Behaviour {
    ARENA_BEHAVIOUR(MaterialBlink, engine::Behaviour)
public:
    static void Reflect(engine::TypeBuilder<MaterialBlink>& t);

    bool State = false;
    float OnDuration = 0.5f;
    float OffDuration = 0.5f;
    std::string ColorProperty = "_Color";
    engine::Color OnColor{0, 0, 0, 0};
    engine::Color OffColor{0, 0, 0, 0};

    void OnFirstFrame() override;
    void OnFrame() override;

private:
    engine::Material* mat = nullptr;
    // Counted from the game time of the first frame: counting from 0 would make a pad that appears late
    // in a long run switch every frame until it caught up.
    float nextSwitch = 0.0f;
};
