#pragma once
// A health pack: heals the collecting character, and is left lying by a character at full health.
#include "combat/pickups/collectible.hpp"

class HealthCollectible : public Collectible {
    ARENA_BEHAVIOUR(HealthCollectible, Collectible)
public:
    static void Reflect(engine::TypeBuilder<HealthCollectible>& t);

    int32_t Amount = 20;

    void OnCollectAction(Collector& collector) override;
    bool OnBeforeCollect(Collector& target) override;

public:
    const char* RecordKind() const override { return "health"; }
    int32_t RecordAmount() const override { return Amount; }
};
