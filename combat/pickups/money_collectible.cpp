#include "combat/pickups/money_collectible.hpp"

#include "combat/pickups/collector.hpp"
#include "combat/player.hpp"
#include "services/analytics/analytics.hpp"

void MoneyCollectible::Reflect(engine::TypeBuilder<MoneyCollectible>& t) {
    t.Field("Amount", &MoneyCollectible::Amount);
}

void MoneyCollectible::OnCollectAction(Collector& collector) {
    Collectible::OnCollectAction(collector);
    Player* player = collector.GetBehaviour<Player>();
    if (!player) return;
    player->SetMoneyAmount(player->Money + Amount);
    // Only the user's money is an economy the studio tracks; bots' purses are part of the match.
    if (player->UserControlled()) Analytics::Instance().AddMoney(Amount, "Virtual", "Collect", "Drop");
}
