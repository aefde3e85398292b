/*
 * Remembers the animator's state at creation, then on Trigger starts a routine that sets the
 * trigger and polls once per frame until a different state has finished.
 */
#include "world/effects/animation_trigger.hpp"

#include "platform/animation/animator.hpp"

void AnimationTrigger::Reflect(engine::TypeBuilder<AnimationTrigger>& t) {
    t.Field("OnOpened", &AnimationTrigger::OnOpened)
        .Field("TriggerName", &AnimationTrigger::TriggerName)
        .Operation("Trigger", &AnimationTrigger::Trigger);
}

void AnimationTrigger::OnCreate() {
    animator = engine::Ref<engine::Animator>(GetBehaviour<engine::Animator>());
    if (animator) defAnimStateName = animator->CurrentStateInfo(0).fullPathHash;
}

void AnimationTrigger::Trigger() {
    StartRoutine(WaitForOpen());
}

engine::FrameRoutine AnimationTrigger::WaitForOpen() {
    if (!animator) co_return;
    animator->SetTrigger(TriggerName);
    for (;;) {
        // Checked again after each wait, since the animator can go away between frames; the
        // routine then ends without invoking OnOpened.
        if (!animator) co_return;
        const engine::AnimatorStateSnapshot state = animator->CurrentStateInfo(0);
        // The trigger may not have taken effect yet, and the starting state can itself be past
        // 1.0, so time alone would not prove that the new animation ended.
        if (state.fullPathHash != defAnimStateName && state.normalizedTime >= 1.0f) break;
        co_await engine::NextFrame{};
    }
    OnOpened.Invoke();
}
