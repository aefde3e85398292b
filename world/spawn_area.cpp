/*
 * Describes the area's fields to the engine's reflection by name and adds no behaviour. Size and
 * both steps are limited to values that are not negative, while the rotation, position and index
 * fields carry no such limit.
 */
#include "world/spawn_area.hpp"

void SpawnArea::Reflect(engine::TypeBuilder<SpawnArea>& t) {
    t.Field("ItemTemplate", &SpawnArea::ItemTemplate)
        .Field("Size", &SpawnArea::Size, engine::kRangeNotNegative)
        .Field("StepX", &SpawnArea::StepX, engine::kRangeNotNegative)
        .Field("StepZ", &SpawnArea::StepZ, engine::kRangeNotNegative)
        .Field("MaxCount", &SpawnArea::MaxCount, engine::kRangeNotNegative)
        .Field("StageIndex", &SpawnArea::StageIndex)
        .Field("GroupIndex", &SpawnArea::GroupIndex)
        .Field("RotationMin", &SpawnArea::RotationMin)
        .Field("RotationMax", &SpawnArea::RotationMax)
        .Field("PositionMin", &SpawnArea::PositionMin)
        .Field("PositionMax", &SpawnArea::PositionMax);
}
