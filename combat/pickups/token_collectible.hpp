#pragma once
// A token of the token hunt: one more token for the collecting character.
#include "combat/pickups/collectible.hpp"

class TokenCollectible : public Collectible {
    ARENA_BEHAVIOUR(TokenCollectible, Collectible)
public:
    void OnCollectAction(Collector& collector) override;

public:
    const char* RecordKind() const override { return "token"; }
    int32_t RecordAmount() const override { return 1; }
};
