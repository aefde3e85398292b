/*
 * Runs a pickup from contact to removal. Collect asks OnBeforeCollect, marks the pickup used,
 * starts its way out and then applies the effect through OnCollectAction. For a jump,
 * JumpToCollector only sets jumpTarget and the wobble; OnFrame does the flight and destroys the
 * object at the end.
 */
#include "combat/pickups/collectible.hpp"

#include "core/flow_record.hpp"

#include <algorithm>

#include "combat/control/user_player_controller.hpp"
#include "combat/pickups/collector.hpp"
#include "combat/pickups/power_up.hpp"
#include "platform/scene/engine.hpp"
#include "platform/tween/tween_manager.hpp"
#include "services/core/core_controller.hpp"

void Collectible::Reflect(engine::TypeBuilder<Collectible>& t) {
    t.Field("id", &Collectible::id)
        .Field("collectMethod", &Collectible::collectMethod)
        .Field("OffsetY", &Collectible::OffsetY)
        .Field("Curve", &Collectible::Curve);
}

void Collectible::OnCreate() {
    Obj().SetTag(std::string(CollectibleTag));
    startScale = Obj().LocalScale();
}

void Collectible::OnSwitchedOn() {
    // The hold before a jump counts from here, not from collection.
    SpawnTime = engine::Time::SecondsSinceLevelLoad();
}

void Collectible::OnCollectAction(Collector& /*collector*/) {}

bool Collectible::OnBeforeCollect(Collector& /*target*/) {
    return true;
}

void Collectible::Collect(Collector& target) {
    // A refusal leaves Used false, so the pickup can still be taken later or by another character.
    if (Used || !OnBeforeCollect(target)) return;
    Used = true;
    if (PowerUp* idle = Obj().FindBelow<PowerUp>()) idle->SetEnabled(false);
    switch (collectMethod) {
        case CollectMethod::WorldToUI:
            WorldToUI(target);
            break;
        case CollectMethod::JumpToPlayer:
            JumpToCollector(target);
            break;
    }
    // In the WorldToUI case Destroy has already been called, so this relies on the object
    // outliving the rest of the call.
    OnCollectAction(target);
    bool byUser = target.GetBehaviour<UserPlayerController>() != nullptr;
    FlowRecord::NoteIfRecording("pickup_collected")
        .Str("kind", RecordKind())
        .Int("amount", RecordAmount())
        .Str("by", target.Obj().Name())
        .Bool("user", byUser);
    if (byUser) CoreController::Vibrate(engine::HapticKind::LightImpact);
}

void Collectible::WorldToUI(Collector& /*target*/) {
    engine::Destroy(&Obj());
}

void Collectible::JumpToCollector(Collector& collector) {
    jumpTarget = &collector.Obj();
    Obj().LookAt(collector.Obj().Position());
    Obj().Rotate(engine::Vec3{0.0f, 90.0f, 0.0f}, engine::Space::Self);
    // The wobble is optional; without a tween manager the jump still runs.
    if (auto* tweens = engine::Engine::Current().FindModule<engine::TweenManager>()) {
        tweens->PunchScale(Obj(), engine::Vec3{0.5f, 0.5f, 0.5f}, 0.4f, 10, 1.0f);
        tweens->ShakeRotation(Obj(), 0.4f, engine::Vec3{90.0f, 90.0f, 90.0f}, 10, 90.0f, true);
    }
}

void Collectible::Move(engine::SceneObject& from, const engine::SceneObject& to, float duration) {
    const engine::Vec3 aim = to.Position() + engine::Vec3{0.0f, OffsetY, 0.0f};
    // Starts from the current position, so each step covers a share of the remaining gap and
    // follows a moving collector. A curve value of 0.5 halves that gap.
    from.SetPosition(engine::Vec3::LerpUnclamped(from.Position(), aim, Curve.Evaluate(normalizedTime)));
    if (normalizedTime < 1.0f) normalizedTime += engine::Time::FrameStep() / duration;
}

void Collectible::OnFrame() {
    // Empty means no jump was started, while a set reference that yields null means the collector
    // is gone.
    if (jumpTarget.IsEmpty()) return;
    engine::SceneObject* target = jumpTarget.Get();
    if (!target) {
        // The collector went with its level; the effect was applied at collection.
        engine::Destroy(&Obj());
        return;
    }
    // A pickup collected 0.1 seconds after appearing waits 0.2 more; an older one moves at once.
    if (engine::Time::SecondsSinceLevelLoad() - SpawnTime < notCollectibleTime) return;
    Move(Obj(), *target, kJumpDuration);
    // Cubing keeps it large until late: halfway through, it still has 87.5% of its size. The cap
    // is for a last step that overshoots 1.
    const float shrink = std::min(1.0f, normalizedTime * normalizedTime * normalizedTime);
    Obj().SetLocalScale(engine::Vec3::Lerp(startScale, engine::Vec3::Zero(), shrink));
    if (normalizedTime >= 1.0f) engine::Destroy(&Obj());
}
