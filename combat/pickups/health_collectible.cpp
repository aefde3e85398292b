/*
 * Heals the collecting Player by Amount, but only if CanHeal agrees; otherwise the pickup stays in
 * place.
 */
#include "combat/pickups/health_collectible.hpp"

#include "combat/pickups/collector.hpp"
#include "combat/player.hpp"

void HealthCollectible::Reflect(engine::TypeBuilder<HealthCollectible>& t) {
    t.Field("Amount", &HealthCollectible::Amount);
}

bool HealthCollectible::OnBeforeCollect(Collector& target) {
    const Player* player = target.GetBehaviour<Player>();
    // A collector without a Player is refused, so the pickup is not wasted.
    return player && player->CanHeal();
}

void HealthCollectible::OnCollectAction(Collector& collector) {
    Collectible::OnCollectAction(collector);
    if (Player* player = collector.GetBehaviour<Player>()) player->Heal(static_cast<float>(Amount));
}
