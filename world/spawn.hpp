#pragma once
// A point in a level where a character may be placed or brought back; the match rules gather every Spawn
// of the loaded scenes and read their positions. A spawn point may also carry a health pickup, placed
// once on its own first frame.
#include "platform/reflect/field_type.hpp"
#include "platform/scene/behaviour.hpp"

class HealthCollectible;

class Spawn : public engine::Behaviour {
    ARENA_BEHAVIOUR(Spawn, engine::Behaviour)
public:
    static void Reflect(engine::TypeBuilder<Spawn>& t);

    bool SpawnHealth = true;
    engine::TemplateRef<::HealthCollectible> HealthCollectible;

    void OnFirstFrame() override;
};
