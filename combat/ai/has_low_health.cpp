/*
 * Looks the character up at the start and compares its health on each update; an object without a
 * Player fails, as an unhurt one does.
 */
#include "combat/ai/has_low_health.hpp"

#include "combat/player.hpp"

void HasLowHealth::Bind(engine::TaskBinder& b) {
    b.Field("healthThreshold", healthThreshold);
}

void HasLowHealth::OnStart() {
    _player = Obj().GetBehaviour<Player>();
}

engine::TaskStatus HasLowHealth::OnUpdate() {
    const Player* player = _player.Get();
    if (player != nullptr && player->GetHealthPercentage() < healthThreshold.Get())
        return engine::TaskStatus::Success;
    return engine::TaskStatus::Failure;
}
