/*
 * Adds one token through the player's setter, which also notifies listeners; a collector without a
 * Player gains none.
 */
#include "combat/pickups/token_collectible.hpp"

#include "combat/pickups/collector.hpp"
#include "combat/player.hpp"

void TokenCollectible::OnCollectAction(Collector& collector) {
    Collectible::OnCollectAction(collector);
    if (Player* player = collector.GetBehaviour<Player>()) player->SetTokensAmount(player->Tokens + 1);
}
