/*
 * Resolves the pickup and the bot's own character at the start; each update then refuses just one
 * case, a health pack while health is above the threshold.
 */
#include "combat/ai/need_pick_collectible.hpp"

#include "combat/pickups/health_collectible.hpp"
#include "combat/player.hpp"

void NeedPickCollectible::Bind(engine::TaskBinder& b) {
    b.Field("targetCollectible", targetCollectible);
    b.Field("healthThreshold", healthThreshold);
}

void NeedPickCollectible::OnStart() {
    engine::SceneObject* target = targetCollectible.Get().Get();
    _collectible = target != nullptr ? target->GetBehaviour<Collectible>() : nullptr;
    _player = Obj().GetBehaviour<Player>();
}

engine::TaskStatus NeedPickCollectible::OnUpdate() {
    // The cast of a null pointer is null, so an empty target or one without a Collectible
    // succeeds.
    const bool healthPack = dynamic_cast<const HealthCollectible*>(_collectible.Get()) != nullptr;
    const Player* player = _player.Get();
    if (healthPack && player != nullptr && player->GetHealthPercentage() > healthThreshold.Get())
        return engine::TaskStatus::Failure;
    return engine::TaskStatus::Success;
}
