#pragma once
// The tweening library: starts tweens of transforms, named material properties, free floats and delayed
// calls, punches, shakes and jumps, and advances them all once per frame in the engine's tween slot
// (after the frame hooks and the routines, before animation). Tween records are pooled: a frame that starts
// no tween allocates nothing, and a finished tween's record is reused by the next one.
//
// Times are in seconds of scaled game time unless a tween is set unscaled. A tween made during a frame,
// before the tween slot, advances in that frame's slot already; one made inside a tween callback waits
// for the next frame. A tween whose target (or linked object) is destroyed ends silently: no callbacks.
// The default ease is out-quad; punches and shakes carry their own swing, so they run linear unless set.
//
// Game code reaches the one manager of the running engine with TweenManager::Get().
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/scene/engine_module.hpp"
#include "platform/tween/tween.hpp"
#include "platform/tween/tween_accessor.hpp"
#include "platform/tween/tween_motion.hpp"
#include "platform/tween/tween_target.hpp"

namespace engine {

class Engine;
class SceneObject;

enum class Axis : uint8_t { X = 0, Y = 1, Z = 2 };

class TweenManager final : public EngineModule {
public:
    // Adds itself to the engine's modules; removes itself when destroyed.
    explicit TweenManager(Engine& engine);
    ~TweenManager() override;
    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;

    // The manager of the current engine; throws std::logic_error when none was added.
    static TweenManager& Get();

    // --- transforms (Kill key: the object) ---
    Tween Move(SceneObject& object, Vec3 to, float duration);
    Tween MoveLocal(SceneObject& object, Vec3 to, float duration);
    Tween MoveAxis(SceneObject& object, Axis worldAxis, float to, float duration);
    Tween Rotate(SceneObject& object, Quat to, float duration);
    Tween RotateLocal(SceneObject& object, Quat to, float duration);
    Tween Scale(SceneObject& object, Vec3 to, float duration);
    Tween Scale(SceneObject& object, float uniform, float duration) {
        return Scale(object, Vec3{uniform, uniform, uniform}, duration);
    }
    Tween ScaleAxis(SceneObject& object, Axis axis, float to, float duration);

    Tween PunchPosition(SceneObject& object, Vec3 punch, float duration, int vibrato = 10,
                        float elasticity = 1.0f);
    Tween PunchRotation(SceneObject& object, Vec3 punchDegrees, float duration, int vibrato = 10,
                        float elasticity = 1.0f);
    Tween PunchScale(SceneObject& object, Vec3 punch, float duration, int vibrato = 10,
                     float elasticity = 1.0f);
    Tween ShakePosition(SceneObject& object, float duration, Vec3 strength, int vibrato = 10,
                        float randomness = 90.0f, bool fadeOut = true);
    Tween ShakeRotation(SceneObject& object, float duration, Vec3 strengthDegrees, int vibrato = 10,
                        float randomness = 90.0f, bool fadeOut = true);
    Tween ShakeScale(SceneObject& object, float duration, Vec3 strength, int vibrato = 10,
                     float randomness = 90.0f, bool fadeOut = true);
    // Hops to `end` (world position) in `jumps` arcs of height `power`.
    Tween Jump(SceneObject& object, Vec3 end, float power, int jumps, float duration);

    // --- named properties (Kill key: the target). A target that is an engine object ends the tween when
    // destroyed; a shared one when its last owner lets go; any other must outlive its tweens. ---
    Tween TweenColor(TweenTarget& target, std::string_view property, engine::Color to, float duration);
    Tween TweenColor(const std::shared_ptr<TweenTarget>& target, std::string_view property, engine::Color to,
                     float duration);
    Tween Fade(TweenTarget& target, std::string_view property, float alpha, float duration);
    Tween Fade(const std::shared_ptr<TweenTarget>& target, std::string_view property, float alpha,
               float duration);
    Tween TweenFloat(TweenTarget& target, std::string_view property, float to, float duration);
    Tween TweenFloat(const std::shared_ptr<TweenTarget>& target, std::string_view property, float to,
                     float duration);

    // --- free values and calls (no Kill key unless SetTarget) ---
    Tween Value(float from, float to, float duration, std::function<void(float)> onValue);
    Tween DelayedCall(float delay, std::function<void()> call);

    // --- extension: any target an accessor can read and write ---
    Tween Start(const TweenAccessor& accessor, TweenBinding binding, TweenValue to, float duration);

    // Stops every tween whose key is `key`; returns how many. With `complete` each jumps to its end and
    // calls its completion first.
    int Kill(const void* key, bool complete = false);
    void KillAll(bool complete = false);
    int ActiveCount() const { return live_; }

    // Advances every tween by the frame's time (the engine calls this; tests and tools may too).
    void OnTweens() override;
    void Advance(float frameStep, float realFrameStep);

private:
    friend class Tween;
    enum class Kind : uint8_t { Lerp, Punch, Shake, Jump, Call };
    struct Record;
    struct Extras;

    Tween Make(Kind kind, const TweenAccessor* accessor, TweenBinding binding, TweenValue to, float duration);
    Tween MakeObject(Kind kind, const TweenAccessor& accessor, SceneObject& object, TweenValue to,
                     float duration);
    Tween MakeProperty(const TweenAccessor& accessor, TweenTarget& target,
                       std::shared_ptr<TweenTarget> shared, std::string_view property, TweenValue to,
                       float duration);
    Tween Vibration(Kind kind, const TweenAccessor& accessor, SceneObject& object, Vec3 amount,
                    float duration, int vibrato);
    Record* Find(uint32_t index, uint32_t generation);
    const Record* Find(uint32_t index, uint32_t generation) const;
    Extras* FindExtras(uint32_t index, uint32_t generation);

    void Step(uint32_t index);
    void Begin(Record& r);
    void Apply(uint32_t index, int loop, float u);
    void Finish(uint32_t index);
    void Release(uint32_t index);
    void Recycle(uint32_t index);
    void Call(uint32_t index, std::function<void()> Extras::*slot);
    bool Same(uint32_t index, uint32_t generation) const;
    void SetKey(uint32_t index, const void* key);

    Engine& engine_;
    std::vector<Record> records_;
    // Each record's key while it is live, null otherwise: a kill by key reads this and no record.
    std::vector<const void*> keys_;
    std::vector<Extras> extras_;  // the cold half of each record: callbacks and curves
    std::vector<uint32_t> free_;
    uint64_t pass_ = 0;
    bool inPass_ = false;
    int live_ = 0;
};

}  // namespace engine
