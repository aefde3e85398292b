#pragma once
// The pooled state of one tween, split into the half every frame reads and the half only events touch.
#include <functional>

#include "platform/reflect/animation_curve.hpp"
#include "platform/tween/tween_manager.hpp"

namespace engine {

// Laid out for the frame's walk: its first line holds the state and times, the second the values and
// the start of the binding (target and lifetimes), so a running tween costs the walk two lines.
struct alignas(64) TweenManager::Record {
    uint32_t generation = 1;
    bool live = false;
    bool started = false;   // past its delay: the start value is taken
    bool hasStart = false;  // the start value was given (From), not taken
    bool relative = false;
    bool unscaled = false;
    bool needsClear = false;     // released while its callbacks ran: clear them once they return
    bool callsOnUpdate = false;  // an update callback was given: only then is the cold half read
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
    const TweenAccessor* accessor = nullptr;
    TweenValue start;
    TweenValue end;  // punch: the punch; shake: the strength; jump: the end point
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
