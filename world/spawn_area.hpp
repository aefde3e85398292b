#pragma once
// A designer's marker for an area to fill with copies of a template: its size, steps, count, stage and
// group, and the ranges of rotation and position. Purely descriptive: nothing in the game reads it yet.
#include <cstdint>

#include "platform/math/vec3.hpp"
#include "platform/reflect/asset.hpp"
#include "platform/scene/behaviour.hpp"
#include "platform/scene/object_template.hpp"

class SpawnArea : public engine::Behaviour {
    ARENA_BEHAVIOUR(SpawnArea, engine::Behaviour)
public:
    static void Reflect(engine::TypeBuilder<SpawnArea>& t);

    engine::AssetRef<engine::ObjectTemplate> ItemTemplate;
    engine::Vec3 Size;
    float StepX = 0.0f;
    float StepZ = 0.0f;
    std::int32_t MaxCount = -1;
    std::int32_t StageIndex = 0;
    std::int32_t GroupIndex = 0;
    engine::Vec3 RotationMin;
    engine::Vec3 RotationMax;
    engine::Vec3 PositionMin;
    engine::Vec3 PositionMax;
};
