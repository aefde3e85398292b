#pragma once
// The pooled state of one tween, split into the half every frame reads and the half only events touch.
#include <functional>

#include "platform/reflect/animation_curve.hpp"
#include "platform/tween/tween_manager.hpp"

namespace engine {

struct TweenManager::Record {
    uint32_t generation = 1;
    bool live = false;
    bool started = false;   // past its delay: the start value is taken
    bool hasStart = false;  // the start value was given (From), not taken
    bool relative = false;
    bool unscaled = false;
    bool needsClear = false;  // released while its callbacks ran: clear them once they return
    Kind kind = Kind::Lerp;
    Ease ease = kDefaultEase;
    LoopType loopType = LoopType::Restart;
    uint8_t busy = 0;  // callbacks of this record running
    int loops = 1;
    int segments = 2;  // punch and shake: half-swings; jump: hops
    float elasticity = 1.0f;
    float power = 0.0f;  // jump height
    uint64_t bornPass = 0;
    float delay = 0.0f;
    float duration = 0.0f;
    float elapsed = 0.0f;
    TweenValue start;
    TweenValue end;  // punch: the punch; shake: the strength; jump: the end point
    const TweenAccessor* accessor = nullptr;
    TweenBinding binding;
    ShakeWalker shake;
};

struct TweenManager::Extras {
    std::function<void()> onStart;
    std::function<void()> onUpdate;
    std::function<void()> onComplete;
    AnimationCurve curve;
};

}  // namespace engine
