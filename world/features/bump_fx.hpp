#pragma once
// A prop that wobbles when anything knocks into it, always about its first-frame size.
#include "platform/math/vec3.hpp"
#include "platform/scene/behaviour.hpp"

class BumpFx : public engine::Behaviour {
    ARENA_BEHAVIOUR(BumpFx, engine::Behaviour)
public:
    void OnFirstFrame() override;
    void OnContactBegin(const engine::Contact& collision) override;
    // The wobble itself, for hits that reach the prop without a contact (a character's controller).
    void Bump();

private:
    engine::Vec3 startScale = engine::Vec3::One();
};
