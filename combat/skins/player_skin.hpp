#pragma once
// A character's visible body: the root behaviour of a skin template, created under the character by its
// PlayerSkinController. It owns the body material that carries the hit flash, shows or hides the
// leader's crown, feeds the animator (walk speed and direction, idle, dance), turns towards the look point
// and hands the held gun's anchors to its IK control.
#include <memory>

#include "combat/skins/ik_control.hpp"
#include "combat/skins/skin_material.hpp"
#include "platform/animation/animator.hpp"
#include "platform/animation/skinned_mesh_renderer.hpp"
#include "platform/scene/behaviour.hpp"
#include "platform/scene/scene_object.hpp"

class Gun;

namespace Skins {

class PlayerSkin : public engine::Behaviour {
    ARENA_BEHAVIOUR(PlayerSkin, engine::Behaviour)
public:
    static constexpr std::string_view kHitFlashProperty = "_Color2";

    static void Reflect(engine::TypeBuilder<PlayerSkin>& t);

    engine::Ref<engine::SceneObject> Head;
    engine::Ref<engine::SceneObject> Crown;
    // Found on the first frame, in the skin or its children.
    engine::Ref<engine::SkinnedMeshRenderer> SkinnedMeshRenderer;

    void OnCreate() override;
    void OnFirstFrame() override;

    // The material the hit flash tweens; shared so tweens end when the skin is gone.
    const std::shared_ptr<SkinMaterial>& BodyMaterial() const { return bodyMaterial_; }

    engine::Animator* GetAnimator() const { return animator.Get(); }
    IKControl* GetIKControl() const { return ikControl.Get(); }

    void SetCrownActive(bool value);
    void UpdateHandsPosition(const Gun* gun);
    // Ground speed in units per second.
    void SetMoveSpeed(float moveSpeed);
    // The unsigned angle (0 … 180) between the skin's facing and the horizontal part of `direction`.
    void SetMoveDirection(engine::Vec3 direction);
    // Turns about the vertical axis only, towards `point` brought to the skin's own height.
    void LookAt(engine::Vec3 point);
    // No hit flash.
    void Reset();
    void PlayDance();
    void PlayeIdle();

    bool Dancing() const { return dancing_; }
    bool Idle() const { return idle_; }

private:
    static inline const int32_t animSpeed = engine::AnimatorHash("speed");
    static inline const int32_t animDance = engine::AnimatorHash("Dance");
    static inline const int32_t animDirection = engine::AnimatorHash("direction");
    static inline const int32_t animIdle = engine::AnimatorHash("Idle");

    engine::Ref<engine::Animator> animator;
    engine::Ref<IKControl> ikControl;
    std::shared_ptr<SkinMaterial> bodyMaterial_;
    bool dancing_ = false;
    bool idle_ = false;
};

}  // namespace Skins
