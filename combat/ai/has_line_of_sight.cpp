/*
 * Looks up the bot's own Player at the start and repeats the sight test on every update, so the
 * answer follows both as they move. A missing or inactive target, or a bot without a Player,
 * fails.
 */
#include "combat/ai/has_line_of_sight.hpp"

#include "combat/ai/sight.hpp"
#include "combat/player.hpp"

void HasLineOfSight::Bind(engine::TaskBinder& b) {
    b.Field("target", target);
    b.Field("eyeHeight", eyeHeight, 1.2f);
}

void HasLineOfSight::OnStart() {
    _player = Obj().GetBehaviour<Player>();
}

engine::TaskStatus HasLineOfSight::OnUpdate() {
    const engine::SceneObject* other = target.Get().Get();
    const Player* self = _player.Get();
    if (other == nullptr || !other->ActiveInTree() || self == nullptr) return engine::TaskStatus::Failure;
    return ClearSight(Obj().Position(), other->Position(), eyeHeight.Get(), self->RayObstacleMask)
               ? engine::TaskStatus::Success
               : engine::TaskStatus::Failure;
}
