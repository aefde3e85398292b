#include "combat/skins/ik_control.hpp"

#include "combat/guns/gun.hpp"

void IKControl::Reflect(engine::TypeBuilder<IKControl>& t) {
    t.Field("IKActive", &IKControl::IKActive)
        .Field("HandsWeight", &IKControl::HandsWeight)
        .Field("ikWeight", &IKControl::ikWeight);
}

void IKControl::Awake() {
    animator = Obj().GetComponentInChildren<engine::Animator>();
}

void IKControl::UpdateHandsPosition(const Gun* gun) {
    if (!IKActive || gun == nullptr) return;
    if (const engine::SceneObject* left = gun->LeftHandAnchor.Get()) {
        leftHandPos = left->Position();
        leftHandRot = left->Rotation();
    }
    if (const engine::SceneObject* right = gun->RightHandAnchor.Get()) {
        rightHandPos = right->Position();
        rightHandRot = right->Rotation();
    }
}

void IKControl::OnAnimatorIK(int) {
    engine::Animator* a = animator.Get();
    if (a == nullptr) return;
    const float w = (IKActive ? ikWeight : 0.0f) * HandsWeight;
    using engine::AvatarIKGoal;
    for (AvatarIKGoal goal : {AvatarIKGoal::RightHand, AvatarIKGoal::LeftHand}) {
        a->SetIKPositionWeight(goal, w);
        a->SetIKRotationWeight(goal, w);
    }
    if (!IKActive) return;
    a->SetIKPosition(AvatarIKGoal::RightHand, rightHandPos);
    a->SetIKRotation(AvatarIKGoal::RightHand, rightHandRot);
    a->SetIKPosition(AvatarIKGoal::LeftHand, leftHandPos);
    a->SetIKRotation(AvatarIKGoal::LeftHand, leftHandRot);
}
