#pragma once
// Fires an animator trigger on request (a button wires Trigger) and reports, through OnOpened, when the
// animation it started has played to its end once.
#include <cstdint>
#include <string>

#include "platform/core/object.hpp"
#include "platform/reflect/wired_event.hpp"
#include "platform/scene/behaviour.hpp"

namespace engine {
class Animator;
}

class AnimationTrigger : public engine::Behaviour {
    ARENA_BEHAVIOUR(AnimationTrigger, engine::Behaviour)
public:
    static void Reflect(engine::TypeBuilder<AnimationTrigger>& t);

    engine::WiredEvent OnOpened;
    std::string TriggerName = "Open";

    void OnCreate() override;
    void Trigger();

private:
    engine::FrameRoutine WaitForOpen();

    std::int32_t defAnimStateName = 0;
    engine::Ref<engine::Animator> animator;
};
