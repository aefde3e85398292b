#pragma once
// On a skin: during the animator's IK pass puts both hands on the held gun's hand anchors. The anchors
// are copied in the character's frame step, before the animator runs, so the hands follow the gun as it
// stood after the previous frame's motion.
#include "platform/animation/animator.hpp"
#include "platform/math/quat.hpp"
#include "platform/math/vec3.hpp"
#include "platform/reflect/field_type.hpp"
#include "platform/scene/behaviour.hpp"

class Gun;

class IKControl : public engine::Behaviour {
    ARENA_BEHAVIOUR(IKControl, engine::Behaviour)
public:
    static void Reflect(engine::TypeBuilder<IKControl>& t);

    bool IKActive = false;
    float HandsWeight = 1.0f;
    engine::Vec3 targetLookAtPos;
    engine::Vec3 lookAtHeadPos;
    engine::Vec3 leftHandPos;
    engine::Vec3 rightHandPos;
    engine::Quat leftHandRot = engine::Quat::Identity();
    engine::Quat rightHandRot = engine::Quat::Identity();
    float ikWeight = 1.0f;

    void OnCreate() override;
    void OnIkPass(int layer) override;

    // Copies the gun's hand anchors; does nothing while the hands are off the gun.
    void UpdateHandsPosition(const Gun* gun);
    void SetTargetLookAtPos(engine::Vec3 position) { targetLookAtPos = position; }

private:
    engine::Ref<engine::Animator> animator;
};
