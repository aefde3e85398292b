#include "world/spawn_area.hpp"

void SpawnArea::Reflect(engine::TypeBuilder<SpawnArea>& t) {
    t.Field("ItemTemplate", &SpawnArea::ItemTemplate)
        .Field("Size", &SpawnArea::Size)
        .Field("StepX", &SpawnArea::StepX)
        .Field("StepZ", &SpawnArea::StepZ)
        .Field("MaxCount", &SpawnArea::MaxCount)
        .Field("StageIndex", &SpawnArea::StageIndex)
        .Field("GroupIndex", &SpawnArea::GroupIndex)
        .Field("RotationMin", &SpawnArea::RotationMin)
        .Field("RotationMax", &SpawnArea::RotationMax)
        .Field("PositionMin", &SpawnArea::PositionMin)
        .Field("PositionMax", &SpawnArea::PositionMax);
}
