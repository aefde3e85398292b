#include "world/features/bump_fx.hpp"

#include "platform/scene/scene_object.hpp"
#include "platform/tween/tween_manager.hpp"

void BumpFx::OnFirstFrame() {
    startScale = Obj().LocalScale();
}

void BumpFx::OnContactBegin(const engine::Contact& /*collision*/) {
    Bump();
}

void BumpFx::Bump() {
    // Back to the first-frame scale before the new shake, so quick hits never add up to a drift.
    Obj().SetLocalScale(startScale);
    auto& tweens = engine::TweenManager::Get();
    tweens.Kill(&Obj());
    tweens.ShakeScale(Obj(), 0.2f, engine::Vec3::One() * 0.2f, 1, 5.0f, true);
}
