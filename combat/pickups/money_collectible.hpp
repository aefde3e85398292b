#pragma once
// Money lying in the level: adds its amount to the collecting character's money; the user's pickups are
// reported to analytics as money earned.
#include "combat/pickups/collectible.hpp"

class MoneyCollectible : public Collectible {
    ARENA_BEHAVIOUR(MoneyCollectible, Collectible)
public:
    static void Reflect(engine::TypeBuilder<MoneyCollectible>& t);

    int32_t Amount = 20;

    void OnCollectAction(Collector& collector) override;

public:
    const char* RecordKind() const override { return "money"; }
    int32_t RecordAmount() const override { return Amount; }
};
