#pragma once
// Tweens authored in content and played on request: a popup's entrance, a coin source's wobble. Each
// entry animates its target object (this object when unset); Play() starts them all together, replacing
// any still running from an earlier Play().
#include <vector>

#include "platform/scene/behaviour.hpp"
#include "platform/scene/scene_object.hpp"
#include "platform/tween/tween.hpp"

namespace engine {

enum class AuthoredTweenKind : uint8_t {
    Move,
    MoveLocal,
    Rotate,
    RotateLocal,
    Scale,
    PunchPosition,
    PunchRotation,
    PunchScale,
    ShakePosition,
    ShakeRotation,
    ShakeScale,
};

struct AuthoredTween {
    static constexpr std::string_view kRecordName = "AuthoredTween";
    AuthoredTweenKind Kind = AuthoredTweenKind::Scale;
    Ref<SceneObject> Target;  // this object when unset
    Vec3 Value;               // end value; Euler degrees for rotations; the punch or the shake strength
    float Duration = 1.0f;
    float Delay = 0.0f;
    Ease EaseType = kDefaultEase;
    int32_t Loops = 1;
    LoopType Loop = LoopType::Restart;
    bool Relative = false;
    bool From = false;
    bool Unscaled = false;
    int32_t Vibrato = 10;
    float Elasticity = 1.0f;
    float Randomness = 90.0f;

    static void Reflect(RecordBuilder<AuthoredTween>& r);
    bool operator==(const AuthoredTween&) const = default;
};

class TweenAnimation : public Behaviour {
    ARENA_BEHAVIOUR(TweenAnimation, Behaviour)
public:
    std::vector<AuthoredTween> Tweens;
    bool PlayOnEnable = false;

    static void Reflect(TypeBuilder<TweenAnimation>& t);

    void Play();
    void Stop(bool complete = false);
    bool IsPlaying() const;

    void OnSwitchedOn() override;

private:
    std::vector<Tween> running_;
};

}  // namespace engine

ARENA_ENUM_NAMES(engine::AuthoredTweenKind, {"Move", 0}, {"MoveLocal", 1}, {"Rotate", 2}, {"RotateLocal", 3},
                 {"Scale", 4}, {"PunchPosition", 5}, {"PunchRotation", 6}, {"PunchScale", 7},
                 {"ShakePosition", 8}, {"ShakeRotation", 9}, {"ShakeScale", 10});
