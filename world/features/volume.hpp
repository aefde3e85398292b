#pragma once
// Marks a box-shaped region of a level in the object's own space; it can turn itself into a trigger box
// for other behaviours on the object to use.
#include "platform/math/bounds.hpp"
#include "platform/scene/behaviour.hpp"

class Volume : public engine::Behaviour {
    ARENA_BEHAVIOUR(Volume, engine::Behaviour)
public:
    static void Reflect(engine::TypeBuilder<Volume>& t) {
        t.Field("Trigger", &Volume::Trigger).Field("bounds", &Volume::bounds);
    }

    bool Trigger = false;
    engine::Bounds bounds{engine::Vec3::Zero(), engine::Vec3::One()};

    const engine::Bounds& Bounds() const { return bounds; }
    void SetBounds(const engine::Bounds& b) { bounds = b; }

    void OnFirstFrame() override;
};
