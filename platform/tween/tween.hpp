#pragma once
// A handle to one running tween, for setting its options right after it is made and for stopping it
// later. Handles are cheap values; once the tween has ended (completed, killed, or its target destroyed)
// every call on a handle does nothing and IsActive() reads false.
//
//   tweens.Scale(obj, 1.25f, 0.1f).SetLoops(2, LoopType::Yoyo).OnComplete([] { ... });
#include <cstdint>
#include <functional>

#include "platform/reflect/animation_curve.hpp"
#include "platform/reflect/enum_traits.hpp"
#include "platform/tween/ease.hpp"
#include "platform/tween/tween_value.hpp"

namespace engine {

class TweenManager;
class Object;

enum class LoopType : uint8_t {
    Restart,  // every loop runs from the start value to the end value
    Yoyo,     // every second loop runs back
};

class Tween {
public:
    Tween() = default;

    bool IsActive() const;
    // Past its delay and running.
    bool IsPlaying() const;
    // Seconds run since it was made, delay included.
    float Elapsed() const;

    Tween& SetEase(Ease ease);
    // Progress read from a curve at the normalised time (as authored content's curves give it).
    Tween& SetEase(const AnimationCurve& curve);
    Tween& SetDelay(float seconds);
    // loops < 0: for ever. Each loop lasts the tween's duration.
    Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
    // Run in unscaled time: on during slow motion and pause.
    Tween& SetUnscaled(bool unscaled = true);
    // The end value is an offset from the start value.
    Tween& SetRelative(bool relative = true);
    // What Kill(key) of the manager matches, in place of the target.
    Tween& SetTarget(const void* key);
    // End silently also when this object is destroyed.
    Tween& SetLink(const Object& object);
    // Run from the given end value to the current one: the target jumps there now.
    Tween& From();
    // Run from `start` to the end value: the target jumps there now.
    Tween& From(TweenValue start);

    Tween& OnStart(std::function<void()> fn);   // once, when the delay has passed
    Tween& OnUpdate(std::function<void()> fn);  // every frame it runs, after the value is set
    Tween& OnComplete(std::function<void()> fn);

    // Stops it: where it stands, or after jumping to its end and calling its completion.
    void Kill(bool complete = false);
    void Complete() { Kill(true); }

    bool operator==(const Tween&) const = default;

private:
    friend class TweenManager;
    Tween(TweenManager* manager, uint32_t index, uint32_t generation)
        : manager_(manager), index_(index), generation_(generation) {}

    TweenManager* manager_ = nullptr;
    uint32_t index_ = 0;
    uint32_t generation_ = 0;
};

}  // namespace engine

ARENA_ENUM_NAMES(engine::LoopType, {"Restart", 0}, {"Yoyo", 1});
