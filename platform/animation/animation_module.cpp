/*
 * Evaluates the registered animators once per animation pass with the frame's step. The list holds
 * plain pointers and each animator points back to its module. An animator removed during the pass
 * leaves a null entry, swept out when the pass ends.
 */
#include "platform/animation/animation_module.hpp"

#include <algorithm>
#include <string>

#include "platform/animation/animator.hpp"
#include "platform/core/log.hpp"
#include "platform/scene/engine.hpp"

namespace engine {

AnimationModule::AnimationModule(Engine& engine) : engine_(engine) {
    engine_.AddModule(this);
}

AnimationModule::~AnimationModule() {
    // Animators may outlive the module, so their back pointers are cleared.
    for (Animator* a : animators_)
        if (a) a->module_ = nullptr;
    engine_.RemoveModule(this);
}

void AnimationModule::Add(Animator& a) {
    a.module_ = this;
    animators_.push_back(&a);
}

void AnimationModule::Remove(Animator& a) {
    a.module_ = nullptr;
    auto it = std::find(animators_.begin(), animators_.end(), &a);
    if (it == animators_.end()) return;
    // Erasing during the pass would shift the list and skip an animator. Count subtracts the
    // holes: five entries with two nulled give three.
    if (iterating_) {
        *it = nullptr;
        ++holes_;
    } else {
        animators_.erase(it);
    }
}

bool AnimationModule::Poses(const Animator& a) const {
    return !a.PoseOnlyWhenSeen || engine_.Sight().SeesSphere(a.Obj().Position(), a.SeenRadius);
}

void AnimationModule::OnAnimation() {
    const float dt = engine_.TimeData().frameStep;
    iterating_ = true;
    // Animators added during the pass wait for the next one.
    const size_t n = animators_.size();
    for (size_t i = 0; i < n; ++i) {
        Animator* a = animators_[i];
        if (!a || !a->IsLive()) continue;
        // An exception costs only that animator's evaluation; the rest still run and iterating_ is
        // reset.
        try {
            a->Evaluate(dt, Poses(*a));
        } catch (const std::exception& e) {
            Log::Error("Exception in Animator on '" + a->Obj().Name() + "': " + e.what());
        }
    }
    iterating_ = false;
    if (holes_) {
        animators_.erase(std::remove(animators_.begin(), animators_.end(), nullptr), animators_.end());
        holes_ = 0;
    }
}

}  // namespace engine
