#pragma once
// What the unlock screen shows after a win: the cheapest gun the player does not own yet and how far the
// balance goes towards its price (balance / price, clamped to 0..1). No gun is next once all are owned.
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "progress/items/player_gun_definition.hpp"

struct UnlockProgress {
    std::shared_ptr<PlayerGunDefinition> gun;  // null: every gun is owned
    float progress = 0.0f;

    static UnlockProgress Towards(std::span<const std::shared_ptr<PlayerGunDefinition>> guns,
                                  const std::vector<std::string>& owned, int balance);
};
