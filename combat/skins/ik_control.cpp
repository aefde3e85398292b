/*
 * Keeps a character's hands on its gun. UpdateHandsPosition() samples the gun's anchors into
 * stored goals, and the animator's limb pass later applies them with a weight, so the sampling has
 * to come first for the hands to follow the current gun position.
 */
#include "combat/skins/ik_control.hpp"

#include "combat/guns/gun.hpp"

void IKControl::Reflect(engine::TypeBuilder<IKControl>& t) {
    t.Field("IKActive", &IKControl::IKActive)
        .Field("HandsWeight", &IKControl::HandsWeight)
        .Field("ikWeight", &IKControl::ikWeight);
}

void IKControl::OnCreate() {
    animator = Obj().FindBelow<engine::Animator>();
}

void IKControl::UpdateHandsPosition(const Gun* gun) {
    if (!IKActive || gun == nullptr) return;
    // The goals are read only by the pose: a character no camera sees is not posed this frame.
    if (const engine::Animator* a = animator.Get(); a && !a->WillPose()) return;
    // Each hand is handled alone: a gun without this anchor leaves the last stored goal in place.
    if (const engine::SceneObject* left = gun->LeftHandAnchor.Get()) {
        leftHandPos = left->Position();
        leftHandRot = left->Rotation();
    }
    if (const engine::SceneObject* right = gun->RightHandAnchor.Get()) {
        rightHandPos = right->Position();
        rightHandRot = right->Rotation();
    }
}

void IKControl::OnIkPass(int) {
    engine::Animator* a = animator.Get();
    if (a == nullptr) return;
    // The two weights multiply: 0.5 and 0.8 give 0.4.
    const float w = (IKActive ? ikWeight : 0.0f) * HandsWeight;
    using engine::LimbGoal;
    for (LimbGoal goal : {LimbGoal::RightHand, LimbGoal::LeftHand}) {
        a->SetLimbGoalPositionWeight(goal, w);
        a->SetLimbGoalRotationWeight(goal, w);
    }
    // The weights above are written even when inactive, since the zero is what releases the hands;
    // the goals then no longer matter.
    if (!IKActive) return;
    a->SetLimbGoalPosition(LimbGoal::RightHand, rightHandPos);
    a->SetLimbGoalRotation(LimbGoal::RightHand, rightHandRot);
    a->SetLimbGoalPosition(LimbGoal::LeftHand, leftHandPos);
    a->SetLimbGoalRotation(LimbGoal::LeftHand, leftHandRot);
}
