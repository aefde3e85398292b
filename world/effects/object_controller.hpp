#pragma once
// Stands copies of a template on a ring around the object, each with its own heading, and spins the ring.
#include <cstdint>

#include "platform/reflect/asset.hpp"
#include "platform/scene/behaviour.hpp"
#include "platform/scene/object_template.hpp"

class ObjectController : public engine::Behaviour {
    ARENA_BEHAVIOUR(ObjectController, engine::Behaviour)
public:
    static void Reflect(engine::TypeBuilder<ObjectController>& t);

    float Radius = 0.0f;
    engine::AssetRef<engine::ObjectTemplate> RingItemTemplate;
    std::int32_t Num = 0;
    float Speed = 300.0f;  // degrees per second
    bool SinMovement = false;

    void OnFirstFrame() override;
    void OnFrame() override;
};
