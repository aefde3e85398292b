#pragma once
// The animators of one engine, evaluated in the animation slot of the frame (after tweens, before
// OnAfterFrame) with the frame's scaled time.
#include <vector>

#include "platform/scene/engine_module.hpp"

namespace engine {

class Engine;
class Animator;

class AnimationModule final : public EngineModule {
public:
    explicit AnimationModule(Engine& engine);
    ~AnimationModule() override;
    AnimationModule(const AnimationModule&) = delete;
    AnimationModule& operator=(const AnimationModule&) = delete;

    void OnAnimation() override;
    void Add(Animator& a);
    void Remove(Animator& a);
    size_t Count() const { return animators_.size() - holes_; }
    // Whether `a` poses this frame: it always poses, or a camera saw it in the frame drawn last.
    bool Poses(const Animator& a) const;

private:
    Engine& engine_;
    std::vector<Animator*> animators_;
    size_t holes_ = 0;
    bool iterating_ = false;
};

}  // namespace engine
