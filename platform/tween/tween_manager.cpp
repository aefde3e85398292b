/*
 * Owns a pool of tween records and advances them once per pass. Making a tween fills a free slot;
 * each pass adds the frame's time to the live records, and Step begins, applies or finishes each
 * one through its accessor. Records, keys and extras are parallel arrays under one index, and a
 * generation per slot tells a tween from the slot's later users. Callbacks may start or kill
 * tweens in the middle of all this, so code that has run one checks the generation again and
 * fetches the record anew. A slot is reused only when no call is still working on it.
 */
#include "platform/tween/tween_manager.hpp"

#include <cmath>
#include <stdexcept>
#include <string>

#include "platform/core/log.hpp"
#include "platform/core/random.hpp"
#include "platform/scene/engine.hpp"
#include "platform/tween/detail/tween_record.hpp"

namespace engine {
namespace {

// Durations arrive as floats summed frame by frame: allow for their rounding so that a tween of a whole
// number of frames ends on that frame.
constexpr float kTimeSlack = 1e-5f;

// The cast from void* needs the pointer to have been stored as exactly this type. MakeObject
// stores a SceneObject* and MakeProperty a TweenTarget*, so an accessor must be paired with the
// matching one.
SceneObject& Obj(const TweenBinding& b) {
    return *static_cast<SceneObject*>(b.target);
}
TweenTarget& Prop(const TweenBinding& b) {
    return *static_cast<TweenTarget*>(b.target);
}

const TweenAccessor kPosition{
    [](const TweenBinding& b) { return TweenValue(Obj(b).Position()); },
    [](const TweenBinding& b, const TweenValue& v) { Obj(b).SetPosition(v.AsVec3()); }};
const TweenAccessor kLocalPosition{
    [](const TweenBinding& b) { return TweenValue(Obj(b).LocalPosition()); },
    [](const TweenBinding& b, const TweenValue& v) { Obj(b).SetLocalPosition(v.AsVec3()); }};
const TweenAccessor kPositionAxis{[](const TweenBinding& b) { return TweenValue(Obj(b).Position()[b.axis]); },
                                  [](const TweenBinding& b, const TweenValue& v) {
                                      // Reads the whole position on every write and replaces one
                                      // component, so that changes made to the other axes in the
                                      // meantime are kept.
                                      Vec3 p = Obj(b).Position();
                                      p[b.axis] = v.AsFloat();
                                      Obj(b).SetPosition(p);
                                  }};
const TweenAccessor kRotation{
    [](const TweenBinding& b) { return TweenValue(Obj(b).Rotation()); },
    [](const TweenBinding& b, const TweenValue& v) { Obj(b).SetRotation(v.AsQuat()); }, TweenBlend::Rotation};
const TweenAccessor kLocalRotation{
    [](const TweenBinding& b) { return TweenValue(Obj(b).LocalRotation()); },
    [](const TweenBinding& b, const TweenValue& v) { Obj(b).SetLocalRotation(v.AsQuat()); },
    TweenBlend::Rotation};
const TweenAccessor kLocalScale{
    [](const TweenBinding& b) { return TweenValue(Obj(b).LocalScale()); },
    [](const TweenBinding& b, const TweenValue& v) { Obj(b).SetLocalScale(v.AsVec3()); }};
const TweenAccessor kScaleAxis{[](const TweenBinding& b) { return TweenValue(Obj(b).LocalScale()[b.axis]); },
                               [](const TweenBinding& b, const TweenValue& v) {
                                   Vec3 s = Obj(b).LocalScale();
                                   s[b.axis] = v.AsFloat();
                                   Obj(b).SetLocalScale(s);
                               }};
const TweenAccessor kPropertyColor{
    [](const TweenBinding& b) { return TweenValue(Prop(b).GetColor(b.property)); },
    [](const TweenBinding& b, const TweenValue& v) { Prop(b).SetColor(b.property, v.AsColor()); }};
const TweenAccessor kPropertyAlpha{
    [](const TweenBinding& b) { return TweenValue(Prop(b).GetColor(b.property).a); },
    [](const TweenBinding& b, const TweenValue& v) {
        // The colour is read again on each write, so a fade leaves changes to red, green and blue
        // alone.
        Prop(b).SetColor(b.property, Prop(b).GetColor(b.property).WithAlpha(v.AsFloat()));
    }};
const TweenAccessor kPropertyFloat{
    [](const TweenBinding& b) { return TweenValue(Prop(b).GetFloat(b.property)); },
    [](const TweenBinding& b, const TweenValue& v) { Prop(b).SetFloat(b.property, v.AsFloat()); }};
// There is nothing to read for a free float: Value() supplies the start, so Begin does not call
// this getter.
const TweenAccessor kFreeFloat{[](const TweenBinding&) { return TweenValue(0.0f); },
                               [](const TweenBinding& b, const TweenValue& v) {
                                   if (b.onValue) b.onValue(v.AsFloat());
                               }};

TweenValue ToValue(Quat q) {
    return TweenValue(q);
}

}  // namespace

TweenManager::TweenManager(Engine& engine) : engine_(engine) {
    engine_.AddModule(this);
}

// Uses the engine reference, so the engine must outlive the manager.
TweenManager::~TweenManager() {
    engine_.RemoveModule(this);
}

TweenManager& TweenManager::Get() {
    TweenManager* m = Engine::HasCurrent() ? Engine::Current().FindModule<TweenManager>() : nullptr;
    if (!m) throw std::logic_error("TweenManager: no tween manager was added to the running engine");
    return *m;
}

// ---------------------------------------------------------------------------------------------------
// Making tweens

Tween TweenManager::Make(Kind kind, const TweenAccessor* accessor, TweenBinding binding, TweenValue to,
                         float duration) {
    // A negative, infinite or NaN duration becomes 0. With a finite loop count such a tween
    // finishes on its first step after the delay.
    if (!std::isfinite(duration) || duration < 0.0f) duration = 0.0f;
    uint32_t index;
    // Takes the slot freed last, or grows all three arrays together so that one index stays valid
    // in each.
    if (!free_.empty()) {
        index = free_.back();
        free_.pop_back();
    } else {
        index = static_cast<uint32_t>(records_.size());
        records_.emplace_back();
        keys_.push_back(nullptr);
        extras_.emplace_back();
        free_.reserve(records_.capacity());  // so that ending tweens never allocates
    }
    Record& r = records_[index];
    // Release has already raised the generation, so handles to the slot's previous tween cannot
    // match this one.
    uint32_t generation = r.generation;
    r.live = true;
    r.started = r.hasStart = r.relative = r.unscaled = r.needsClear = false;
    r.kind = kind;
    // Punch and shake feed the eased progress to their own offset functions, so they start out
    // linear and get plain time.
    r.ease = (kind == Kind::Punch || kind == Kind::Shake) ? Ease::Linear : kDefaultEase;
    r.loopType = LoopType::Restart;
    r.busy = 0;
    r.loops = 1;
    r.segments = 2;
    r.elasticity = 1.0f;
    r.power = 0.0f;
    // Keeps a tween made by a callback out of the current pass even if it lands in a reused slot.
    // If slot 1's callback in pass 7 kills slot 2 and starts a tween there, the loop reaches slot
    // 2 next, sees 7 and leaves it for pass 8.
    r.bornPass = inPass_ ? pass_ : 0;
    r.delay = 0.0f;
    r.duration = duration;
    r.elapsed = 0.0f;
    r.start = {};
    r.end = to;
    r.accessor = accessor;
    // Without a target and a key of its own, as with Value and DelayedCall, the key stays null and
    // Kill(key) cannot reach the tween until SetTarget gives it one.
    if (!binding.key) binding.key = binding.target;
    r.binding = std::move(binding);
    // A copy of the key, so that Kill can scan a plain array of pointers without touching the
    // records.
    keys_[index] = r.binding.key;
    ++live_;
    return Tween(this, index, generation);
}

Tween TweenManager::MakeObject(Kind kind, const TweenAccessor& accessor, SceneObject& object, TweenValue to,
                               float duration) {
    TweenBinding b;
    b.target = &object;
    // The target is held as a raw pointer. This id lets Alive() notice the object's destruction
    // before a pass uses that pointer.
    b.life = object.Id();
    return Make(kind, &accessor, std::move(b), to, duration);
}

Tween TweenManager::Move(SceneObject& o, Vec3 to, float d) {
    return MakeObject(Kind::Lerp, kPosition, o, to, d);
}
Tween TweenManager::MoveLocal(SceneObject& o, Vec3 to, float d) {
    return MakeObject(Kind::Lerp, kLocalPosition, o, to, d);
}
Tween TweenManager::MoveAxis(SceneObject& o, Axis axis, float to, float d) {
    Tween t = MakeObject(Kind::Lerp, kPositionAxis, o, to, d);
    // Setting the axis after the tween is made is early enough, because the accessor is not called
    // before Begin or From.
    records_[t.index_].binding.axis = static_cast<int>(axis);
    return t;
}
Tween TweenManager::Rotate(SceneObject& o, Quat to, float d) {
    return MakeObject(Kind::Lerp, kRotation, o, ToValue(to), d);
}
Tween TweenManager::RotateLocal(SceneObject& o, Quat to, float d) {
    return MakeObject(Kind::Lerp, kLocalRotation, o, ToValue(to), d);
}
Tween TweenManager::Scale(SceneObject& o, Vec3 to, float d) {
    return MakeObject(Kind::Lerp, kLocalScale, o, to, d);
}
Tween TweenManager::ScaleAxis(SceneObject& o, Axis axis, float to, float d) {
    Tween t = MakeObject(Kind::Lerp, kScaleAxis, o, to, d);
    records_[t.index_].binding.axis = static_cast<int>(axis);
    return t;
}

// The amount travels in the record's end value but is no end value: Punch reads it there as its
// strength, and shakes get theirs through Reset.
Tween TweenManager::Vibration(Kind kind, const TweenAccessor& accessor, SceneObject& o, Vec3 amount, float d,
                              int vibrato) {
    Tween t = MakeObject(kind, accessor, o, amount, d);
    records_[t.index_].segments = VibrationSegments(vibrato, d);
    return t;
}

Tween TweenManager::PunchPosition(SceneObject& o, Vec3 punch, float d, int vibrato, float elasticity) {
    Tween t = Vibration(Kind::Punch, kLocalPosition, o, punch, d, vibrato);
    records_[t.index_].elasticity = elasticity;
    return t;
}
Tween TweenManager::PunchRotation(SceneObject& o, Vec3 punch, float d, int vibrato, float elasticity) {
    Tween t = Vibration(Kind::Punch, kLocalRotation, o, punch, d, vibrato);
    records_[t.index_].elasticity = elasticity;
    return t;
}
Tween TweenManager::PunchScale(SceneObject& o, Vec3 punch, float d, int vibrato, float elasticity) {
    Tween t = Vibration(Kind::Punch, kLocalScale, o, punch, d, vibrato);
    records_[t.index_].elasticity = elasticity;
    return t;
}

Tween TweenManager::ShakePosition(SceneObject& o, float d, Vec3 strength, int vibrato, float randomness,
                                  bool fadeOut) {
    Tween t = Vibration(Kind::Shake, kLocalPosition, o, strength, d, vibrato);
    Record& r = records_[t.index_];
    // Each shake draws its own seed, so two with equal settings need not move alike. Reset needs
    // the segment count, which Vibration has just stored.
    r.shake.Reset(Random::NextUInt(), strength, r.segments, randomness, fadeOut);
    return t;
}
Tween TweenManager::ShakeRotation(SceneObject& o, float d, Vec3 strength, int vibrato, float randomness,
                                  bool fadeOut) {
    Tween t = Vibration(Kind::Shake, kLocalRotation, o, strength, d, vibrato);
    Record& r = records_[t.index_];
    r.shake.Reset(Random::NextUInt(), strength, r.segments, randomness, fadeOut);
    return t;
}
Tween TweenManager::ShakeScale(SceneObject& o, float d, Vec3 strength, int vibrato, float randomness,
                               bool fadeOut) {
    Tween t = Vibration(Kind::Shake, kLocalScale, o, strength, d, vibrato);
    Record& r = records_[t.index_];
    r.shake.Reset(Random::NextUInt(), strength, r.segments, randomness, fadeOut);
    return t;
}

Tween TweenManager::Jump(SceneObject& o, Vec3 end, float power, int jumps, float d) {
    Tween t = MakeObject(Kind::Jump, kPosition, o, end, d);
    Record& r = records_[t.index_];
    r.power = power;
    // At least one jump, so a count of 0 or less still gives an arc.
    r.segments = jumps < 1 ? 1 : jumps;
    return t;
}

// Chooses how the target's life is watched. A shared target is held weakly, so the tween does not
// keep it alive; a plain one is followed by its id if it is also an Object. For any other target
// nothing is watched, and the caller must keep it alive until the tween ends.
Tween TweenManager::MakeProperty(const TweenAccessor& accessor, TweenTarget& target,
                                 std::shared_ptr<TweenTarget> shared, std::string_view property,
                                 TweenValue to, float duration) {
    TweenBinding b;
    b.target = &target;
    // Copied, because the caller's view may not outlive this call while the name is needed on
    // every step.
    b.property.assign(property);
    if (shared) {
        b.lifeShared = shared;
        b.tiedToShared = true;
    } else if (auto* object = dynamic_cast<Object*>(&target)) {
        b.life = object->Id();
    }
    return Make(Kind::Lerp, &accessor, std::move(b), to, duration);
}

Tween TweenManager::TweenColor(TweenTarget& t, std::string_view p, engine::Color to, float d) {
    return MakeProperty(kPropertyColor, t, nullptr, p, to, d);
}
Tween TweenManager::TweenColor(const std::shared_ptr<TweenTarget>& t, std::string_view p, engine::Color to,
                               float d) {
    // Checked before *t is formed below, since a null pointer must not be dereferenced.
    if (!t)
        throw std::invalid_argument("TweenManager::TweenColor: no target for property '" + std::string(p) +
                                    "'");
    return MakeProperty(kPropertyColor, *t, t, p, to, d);
}
Tween TweenManager::Fade(TweenTarget& t, std::string_view p, float alpha, float d) {
    return MakeProperty(kPropertyAlpha, t, nullptr, p, alpha, d);
}
Tween TweenManager::Fade(const std::shared_ptr<TweenTarget>& t, std::string_view p, float alpha, float d) {
    if (!t)
        throw std::invalid_argument("TweenManager::Fade: no target for property '" + std::string(p) + "'");
    return MakeProperty(kPropertyAlpha, *t, t, p, alpha, d);
}
Tween TweenManager::TweenFloat(TweenTarget& t, std::string_view p, float to, float d) {
    return MakeProperty(kPropertyFloat, t, nullptr, p, to, d);
}
Tween TweenManager::TweenFloat(const std::shared_ptr<TweenTarget>& t, std::string_view p, float to, float d) {
    if (!t)
        throw std::invalid_argument("TweenManager::TweenFloat: no target for property '" + std::string(p) +
                                    "'");
    return MakeProperty(kPropertyFloat, *t, t, p, to, d);
}

Tween TweenManager::Value(float from, float to, float d, std::function<void(float)> onValue) {
    TweenBinding b;
    b.onValue = std::move(onValue);
    Tween t = Make(Kind::Lerp, &kFreeFloat, std::move(b), to, d);
    Record& r = records_[t.index_];
    // The start is known here, so hasStart keeps Begin from asking the accessor for it.
    r.start = from;
    r.hasStart = true;
    return t;
}

// A tween of no length and no accessor: once the delay has passed, Step finds it finished and
// Finish runs the call as its completion. Even with a delay of 0 the call waits for a pass and
// never runs inside this function.
Tween TweenManager::DelayedCall(float delay, std::function<void()> call) {
    Tween t = Make(Kind::Call, nullptr, TweenBinding{}, {}, 0.0f);
    records_[t.index_].delay = delay > 0.0f ? delay : 0.0f;
    extras_[t.index_].onComplete = std::move(call);
    return t;
}

Tween TweenManager::Start(const TweenAccessor& accessor, TweenBinding binding, TweenValue to,
                          float duration) {
    if (!accessor.get || !accessor.set)
        throw std::invalid_argument("TweenManager::Start: the accessor needs both a getter and a setter");
    // Only the accessor's address is kept, so it must outlive the tween. The binding is taken as
    // given, including the life, if any, that the caller filled in.
    return Make(Kind::Lerp, &accessor, std::move(binding), to, duration);
}

// ---------------------------------------------------------------------------------------------------
// Lookup

TweenManager::Record* TweenManager::Find(uint32_t index, uint32_t generation) {
    if (index >= records_.size()) return nullptr;
    Record& r = records_[index];
    return r.live && r.generation == generation ? &r : nullptr;
}
const TweenManager::Record* TweenManager::Find(uint32_t index, uint32_t generation) const {
    if (index >= records_.size()) return nullptr;
    const Record& r = records_[index];
    return r.live && r.generation == generation ? &r : nullptr;
}
TweenManager::Extras* TweenManager::FindExtras(uint32_t index, uint32_t generation) {
    return Find(index, generation) ? &extras_[index] : nullptr;
}
bool TweenManager::Same(uint32_t index, uint32_t generation) const {
    return Find(index, generation) != nullptr;
}

// ---------------------------------------------------------------------------------------------------
// Running

void TweenManager::OnTweens() {
    const TimeState& t = engine_.TimeData();
    Advance(t.frameStep, t.realFrameStep);
}

void TweenManager::Advance(float frameStep, float realFrameStep) {
    ++pass_;
    inPass_ = true;
    // The count is fixed before the loop, so slots added during the pass are not visited.
    const size_t n = records_.size();  // tweens started by callbacks wait for the next pass
    for (size_t i = 0; i < n; ++i) {
        Record& r = records_[i];
        if (!r.live || r.bornPass == pass_) continue;
        // Tested before anything touches the target. A dead one ends the tween without completion
        // or any other callback.
        if (!r.binding.Alive()) {
            Release(static_cast<uint32_t>(i));
            continue;
        }
        r.elapsed += r.unscaled ? realFrameStep : frameStep;
        Step(static_cast<uint32_t>(i));
    }
    inPass_ = false;
}

void TweenManager::Begin(Record& r) {
    r.started = true;
    if (!r.accessor) return;
    // The start is read when the delay is over, not when the tween is made, so a delayed tween
    // sets out from wherever its target is by then.
    if (!r.hasStart) r.start = r.accessor->get(r.binding);
    // Turns an offset into an absolute end: a start of 2 and an offset of 3 give an end of 5,
    // while rotations are multiplied. Punch and shake need no such step, since their offsets are
    // added to the start anyway.
    if (r.relative && (r.kind == Kind::Lerp || r.kind == Kind::Jump)) {
        r.end = r.accessor->blend == TweenBlend::Rotation ? TweenValue(r.start.AsQuat() * r.end.AsQuat())
                                                          : r.start + r.end;
    }
    r.relative = false;
}

void TweenManager::Step(uint32_t i) {
    const uint32_t generation = records_[i].generation;
    // While busy is above 0, Release only marks the slot. It therefore cannot pass to another
    // tween while a callback further down is running.
    ++records_[i].busy;
    do {
        if (!records_[i].started) {
            if (records_[i].elapsed + kTimeSlack < records_[i].delay) break;
            Begin(records_[i]);
            if (extras_[i].onStart) Call(i, &Extras::onStart);
            // onStart may have killed the tween; nothing more may then be applied to its target.
            if (!Same(i, generation)) break;
        }
        Record& r = records_[i];
        const float active = r.elapsed - r.delay;
        // The slack absorbs rounding: a 0.5 s tween whose time has summed to 0.499995 ends on this
        // frame, not the next. Negative loop counts skip the test.
        if (r.loops >= 0 && active + kTimeSlack >= r.duration * static_cast<float>(r.loops)) {
            Finish(i);
            if (Same(i, generation)) Release(i);
            break;
        }
        int loop = 0;
        // Used when an endless tween has no duration: it holds the end of a loop and avoids a
        // division by zero.
        float u = 1.0f;
        if (r.duration > 0.0f) {
            // Splits the time into whole loops and a fraction. With a duration of 0.5 and 1.2
            // seconds active, two loops are done and u = (1.2 - 1.0) / 0.5 = 0.4.
            float loops = std::floor(active / r.duration);
            loop = static_cast<int>(loops);
            u = (active - loops * r.duration) / r.duration;
        }
        Apply(i, loop, u);
        // Setting the value can itself run user code, such as Value's callback, so the tween is
        // checked again before its update callback.
        if (records_[i].callsOnUpdate && Same(i, generation) && extras_[i].onUpdate)
            Call(i, &Extras::onUpdate);
    } while (false);
    Record& r = records_[i];  // not reused while busy, so still this tween's record
    if (r.busy) --r.busy;
    if (r.needsClear && r.busy == 0) Recycle(i);
}

void TweenManager::Apply(uint32_t i, int loop, float u) {
    Record& r = records_[i];
    if (!r.accessor) return;
    // Odd loops of a yoyo mirror the time before easing: loop 1 at u = 0.25 is evaluated at 0.75,
    // retracing the way out.
    float w = (r.loopType == LoopType::Yoyo && (loop & 1)) ? 1.0f - u : u;
    float e = r.ease == Ease::Curve ? extras_[i].curve.Evaluate(w) : EvaluateEase(r.ease, w);
    const bool rotation = r.accessor->blend == TweenBlend::Rotation;
    TweenValue value;
    switch (r.kind) {
        case Kind::Lerp:
            // Neither blend is clamped here because eases may overshoot: from 0 to 10, a progress
            // of 1.1 gives 11.
            value = rotation ? TweenValue(Quat::Slerp(r.start.AsQuat(), r.end.AsQuat(), e))
                             : TweenValue::LerpUnclamped(r.start, r.end, e);
            break;
        case Kind::Punch:
        case Kind::Shake: {
            Vec3 offset = r.kind == Kind::Punch ? PunchOffset(e, r.end.AsVec3(), r.segments, r.elasticity)
                                                : r.shake.Offset(e);
            // Built from the start value each time, not from the last value written, so offsets do
            // not add up over the frames.
            value =
                rotation ? TweenValue(r.start.AsQuat() * Quat::Euler(offset)) : r.start + TweenValue(offset);
            break;
        }
        case Kind::Jump:
            // The height is added to a straight line between start and end, on the y axis.
            value = TweenValue::LerpUnclamped(r.start, r.end, e) +
                    TweenValue(Vec3{0.0f, JumpHeight(e, r.power, r.segments), 0.0f});
            break;
        case Kind::Call:
            return;
    }
    r.accessor->set(r.binding, value);
}

// Takes a tween to its end and runs its callbacks but does not release it; callers do that after
// checking that it is still the same tween. Both Step and the kill functions come through here.
void TweenManager::Finish(uint32_t i) {
    const uint32_t generation = records_[i].generation;
    ++records_[i].busy;
    do {
        // A tween completed during its delay has no start value yet, so it is begun first and its
        // onStart still runs before onComplete.
        if (!records_[i].started) {
            Begin(records_[i]);
            if (extras_[i].onStart) Call(i, &Extras::onStart);
            if (!Same(i, generation)) break;
        }
        Record& r = records_[i];
        // The end of the last loop: a yoyo of an even number of loops ends back at the start.
        int last = r.loops > 0 ? r.loops - 1 : 0;
        // A yoyo of 2 loops gives last = 1, which is odd, so the time becomes 1 - 1 = 0 and it
        // ends at the start. With 3 loops last is 2 and it ends at the end value. An endless tween
        // is completed as if its first loop were the last.
        Apply(i, last, 1.0f);
        if (records_[i].callsOnUpdate && Same(i, generation) && extras_[i].onUpdate)
            Call(i, &Extras::onUpdate);
        if (Same(i, generation) && extras_[i].onComplete) Call(i, &Extras::onComplete);
    } while (false);
    Record& r = records_[i];  // not reused while busy, so still this tween's record
    if (r.busy) --r.busy;
    if (r.needsClear && r.busy == 0) Recycle(i);
}

void TweenManager::Call(uint32_t i, std::function<void()> Extras::*slot) {
    const uint32_t generation = records_[i].generation;
    // Hold the callback here while it runs: it may start tweens (the pool may grow) or kill this one.
    std::function<void()> fn = std::move(extras_[i].*slot);
    // An exception must not leave this function: it would skip the lowering of busy in Step or
    // Finish, so the slot would never be recycled, and would cut the pass short for the remaining
    // tweens.
    try {
        fn();
    } catch (const std::exception& e) {
        Log::Error(std::string("Exception in a tween callback: ") + e.what());
    } catch (...) {
        Log::Error("Exception in a tween callback: unknown exception");
    }
    // Puts the callback back for the next frame or loop step, unless the tween has ended or the
    // callback installed a replacement for itself, which then stays.
    if (Same(i, generation) && !(extras_[i].*slot)) extras_[i].*slot = std::move(fn);
}

// Ends a tween at once for everyone outside: handles go stale with the new generation, and the
// cleared key hides the slot from Kill. A second call on the same slot does nothing.
void TweenManager::Release(uint32_t i) {
    Record& r = records_[i];
    if (!r.live) return;
    r.live = false;
    keys_[i] = nullptr;
    ++r.generation;
    --live_;
    if (r.busy) {
        r.needsClear = true;  // its callbacks are still on the stack: recycle it once they return
    } else {
        Recycle(i);
    }
}

// Drops the callbacks, and with them whatever they captured, as well as the weak reference.
// Target, key and property may stay, since Make replaces the whole binding.
void TweenManager::Recycle(uint32_t i) {
    Record& r = records_[i];
    r.needsClear = false;
    r.callsOnUpdate = false;
    r.binding.onValue = nullptr;
    r.binding.lifeShared.reset();
    r.binding.tiedToShared = false;
    r.binding.life = {};
    r.binding.link = {};
    Extras& x = extras_[i];
    x.onStart = nullptr;
    x.onUpdate = nullptr;
    x.onComplete = nullptr;
    x.curve.keys.clear();
    // Comes last, because Make may hand the slot out as soon as it is listed here.
    free_.push_back(i);
}

int TweenManager::Kill(const void* key, bool complete) {
    // Free slots and tweens without a key all hold null, so null must not be used as a match.
    if (!key) return 0;
    int count = 0;
    const size_t n = records_.size();
    for (size_t i = 0; i < n; ++i) {
        if (keys_[i] != key) continue;
        Record& r = records_[i];
        const uint32_t generation = r.generation;
        // A completed tween writes to its target, so this is done only while the target is alive;
        // otherwise the tween is just released.
        if (complete && r.binding.Alive()) Finish(static_cast<uint32_t>(i));
        if (Same(static_cast<uint32_t>(i), generation)) Release(static_cast<uint32_t>(i));
        // Counts each match, including one that its own completion callback has already ended.
        ++count;
    }
    return count;
}

// The key is held twice and both copies must agree, so changes go through here. The index must
// belong to a live tween, which SetTarget checks first.
void TweenManager::SetKey(uint32_t index, const void* key) {
    records_[index].binding.key = key;
    keys_[index] = key;
}

void TweenManager::KillAll(bool complete) {
    const size_t n = records_.size();
    for (size_t i = 0; i < n; ++i) {
        // Tests live instead of the key, so tweens without one, such as delayed calls, are reached
        // too. With complete set, those calls run now.
        if (!records_[i].live) continue;
        const uint32_t generation = records_[i].generation;
        if (complete && records_[i].binding.Alive()) Finish(static_cast<uint32_t>(i));
        if (Same(static_cast<uint32_t>(i), generation)) Release(static_cast<uint32_t>(i));
    }
}

}  // namespace engine
