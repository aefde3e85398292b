#pragma once
// A pickup lying in the level: collected at most once, by the first character whose Collector meets it.
// The effect is applied at collection; then the pickup either disappears at once or jumps to the
// collector (a short wobble, a hold while it is fresh, a half-second flight along its curve, shrinking on
// the way) and disappears on arrival. The kinds of pickup add their effect and their acceptance test.
#include <string>
#include <string_view>

#include "combat/pickups/collect_method.hpp"
#include "platform/math/vec3.hpp"
#include "platform/reflect/animation_curve.hpp"
#include "platform/scene/behaviour.hpp"
#include "platform/scene/scene_object.hpp"

class Collector;

class Collectible : public engine::Behaviour {
    ARENA_BEHAVIOUR(Collectible, engine::Behaviour)
public:
    static constexpr std::string_view CollectibleTag = "Collectible";
    // A freshly placed pickup that is collected holds still this long before its jump moves.
    static constexpr float notCollectibleTime = 0.3f;
    static constexpr float kJumpDuration = 0.5f;

    static void Reflect(engine::TypeBuilder<Collectible>& t);

    std::string id;
    CollectMethod collectMethod = CollectMethod::WorldToUI;
    bool Used = false;
    float OffsetY = 1.0f;
    engine::AnimationCurve Curve;
    engine::Ref<engine::SceneObject> jumpTarget;
    float normalizedTime = 0.0f;
    engine::Vec3 startScale;
    float SpawnTime = 0.0f;

    bool iSJumpToPlayerType() const { return collectMethod == CollectMethod::JumpToPlayer; }
    bool iSWorldToUI() const { return collectMethod == CollectMethod::WorldToUI; }

    // The effect on the collecting character; the base does nothing.
    virtual void OnCollectAction(Collector& collector);
    // How the flow's record names this pickup and what it was worth.
    virtual const char* RecordKind() const { return "pickup"; }
    virtual int32_t RecordAmount() const { return 0; }
    // Whether this collector may take the pickup now; the base always agrees.
    virtual bool OnBeforeCollect(Collector& target);
    // The collection flow. Called by Collector on contact and directly by the match rules.
    void Collect(Collector& target);

    // One step of the jump towards `to`, lasting `duration` in all.
    void Move(engine::SceneObject& from, const engine::SceneObject& to, float duration);
    void JumpToCollector(Collector& collector);
    void WorldToUI(Collector& target);

    void OnCreate() override;
    void OnSwitchedOn() override;
    void OnFrame() override;
};
