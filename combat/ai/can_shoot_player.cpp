/*
 * Looks the target's character up once at the start and tests it on each update; a target without
 * a Player fails and is cleared like a dead one.
 */
#include "combat/ai/can_shoot_player.hpp"

#include "combat/player.hpp"

void CanShootPlayer::Bind(engine::TaskBinder& b) {
    b.Field("targetObject", targetObject);
}

void CanShootPlayer::OnStart() {
    engine::SceneObject* target = targetObject.Get().Get();
    _player = target != nullptr ? target->GetBehaviour<Player>() : nullptr;
}

engine::TaskStatus CanShootPlayer::OnUpdate() {
    const Player* player = _player.Get();
    if (player != nullptr && !player->IsDead) return engine::TaskStatus::Success;
    targetObject.Set(nullptr);
    return engine::TaskStatus::Failure;
}
