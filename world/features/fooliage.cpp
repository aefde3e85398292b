/*
 * Spawns particles when a collider enters or leaves, and on entry also restarts a scale shake.
 * Both paths share Shed; only the shake needs the scale recorded on the first frame.
 */
#include "world/features/fooliage.hpp"

#include <vector>

#include "platform/physics/collider.hpp"
#include "platform/scene/engine.hpp"
#include "platform/scene/scene_object.hpp"
#include "platform/tween/tween_manager.hpp"

void Fooliage::Reflect(engine::TypeBuilder<Fooliage>& t) {
    t.Field("ParticlesTemplate", &Fooliage::ParticlesTemplate).Field("Offset", &Fooliage::Offset);
}

void Fooliage::OnFirstFrame() {
    startScale = Obj().LocalScale();
}

void Fooliage::Shed(engine::Collider& other) {
    if (!ParticlesTemplate) return;
    // The first collider of the one passing marks where the leaves fall.
    auto* first = other.Obj().GetBehaviour<engine::Collider>();
    if (!first) first = &other;
    // The nearest point to the bush's own position puts the puff on the side of the visitor facing
    // it.
    const engine::Vec3 at = first->NearestPointOnBounds(Obj().Position()) + Offset;
    engine::MakeCopy(*ParticlesTemplate.Get(), at, engine::Quat::Identity());
}

void Fooliage::OnOverlapBegin(engine::Collider& other) {
    Shed(other);
    // A shake cut short would leave the scale off; starting from the recorded one keeps repeated
    // entries from adding up.
    Obj().SetLocalScale(startScale);
    auto& tweens = engine::TweenManager::Get();
    tweens.Kill(&Obj());
    tweens.ShakeScale(Obj(), 0.14f, engine::Vec3::One() * 0.2f, 1, 10.0f, true);
}

void Fooliage::OnOverlapEnd(engine::Collider& other) {
    Shed(other);
}
