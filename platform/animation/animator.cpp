/*
 * Plays an animator controller: steps its layered state machines, then turns their states into
 * bone rotations and clip-driven transforms. Evaluate is the frame's entry point and runs
 * stepping, pose, IK hooks and IK solve in that order, since each stage starts from what the one
 * before left. Build resets parameter values and layer states from the controller, and Rebind
 * resolves bone names and clip paths to objects. State, clip and parameter numbers are indices
 * into built_, so Evaluate, Parameter and CurrentStateInfo compare it with Controller and rebuild
 * on a mismatch before using them.
 */
#include "platform/animation/animator.hpp"

#include <bit>
#include <cmath>
#include <string>

#include "platform/animation/animation_module.hpp"
#include "platform/animation/two_bone_ik.hpp"
#include "platform/core/log.hpp"
#include "platform/scene/engine.hpp"

namespace engine {
namespace {

// Searches depth first and tests a child before its own subtree; root itself is not tested. With
// duplicate names the first in that order wins, so a match deep under the first child beats a
// second child that matches directly.
SceneObject* FindDescendant(SceneObject& root, std::string_view name) {
    for (size_t i = 0; i < root.ChildCount(); ++i) {
        SceneObject* c = root.Child(i);
        if (c->Name() == name) return c;
        if (SceneObject* d = FindDescendant(*c, name)) return d;
    }
    return nullptr;
}

// Walks one child name per step: "Arm/Hand" looks up "Arm" under root, then "Hand" under that. An
// empty path gives root itself, so a curve without a path drives the animator's own object. A
// missing child ends the walk with nullptr.
SceneObject* FindPath(SceneObject& root, std::string_view path) {
    SceneObject* at = &root;
    while (at && !path.empty()) {
        size_t slash = path.find('/');
        at = at->FindChild(path.substr(0, slash));
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return at;
}

}  // namespace

void Animator::Reflect(TypeBuilder<Animator>& t) {
    t.Field("Controller", &Animator::Controller)
        .Field("Speed", &Animator::Speed)
        .Field("PoseOnlyWhenSeen", &Animator::PoseOnlyWhenSeen)
        .Field("SeenRadius", &Animator::SeenRadius);
}

Animator::~Animator() {
    if (module_) module_->Remove(*this);
}

void Animator::OnSwitchedOn() {
    // Already registered, so switching on again must not add this animator a second time.
    if (module_) return;
    if (auto* m = Engine::HasCurrent() ? Engine::Current().FindModule<AnimationModule>() : nullptr) {
        m->Add(*this);
    } else if (!warned_) {
        // The flag is shared with Parameter, so an animator logs at most one of the two messages.
        warned_ = true;
        Log::Error("Animator on '" + Obj().Name() +
                   "': the engine has no animation module; it will not play");
    }
}

void Animator::OnSwitchedOff() {
    if (module_) module_->Remove(*this);
}

// Builds at once instead of waiting for the next comparison with built_, so setting the same
// controller again also resets parameters and states to their defaults.
void Animator::SetController(std::shared_ptr<AnimatorController> controller) {
    Controller = AssetRef<AnimatorController>(std::move(controller));
    Build();
}

void Animator::Build() {
    // Taken even when null: the comparisons with Controller then match and do not rebuild again,
    // and the empty layers_ makes LayerCount zero.
    built_ = Controller.Shared();
    values_.clear();
    layers_.clear();
    if (!built_) return;
    for (const auto& p : built_->Parameters()) values_.push_back(p.defaultValue);
    for (const auto& l : built_->Layers()) {
        Layer layer;
        // Time starts at zero. The next state is left at its defaults because it is read only
        // while inTransition is set.
        layer.current.state = l.defaultState;
        layers_.push_back(layer);
    }
    Rebind();
}

void Animator::MarkPosedObjects(bool forThePicture) {
    auto mark = [&](SceneObject* o) {
        if (!o) return;
        const uint32_t f = o->Flags();
        o->SetFlags(forThePicture ? f | kObjectPlacedForThePicture : f & ~kObjectPlacedForThePicture);
    };
    for (const Ref<SceneObject>& bone : bones_) mark(bone.Get());
    for (const Ref<SceneObject>& target : clipTargets_) mark(target.Get());
    // Remembered so that Evaluate touches the flags only when PoseOnlyWhenSeen changes, and so
    // that Rebind can flag newly found objects.
    markedForThePicture_ = forThePicture;
}

// Takes each bone's rotation at this moment as its rest; WritePose applies the procedural offsets
// on top of it. A bone that is not found stays null and is skipped when posing.
void Animator::Rebind() {
    for (size_t b = 0; b < kHumanBoneCount; ++b) {
        SceneObject* bone = FindDescendant(Obj(), HumanBoneName(static_cast<HumanBone>(b)));
        bones_[b] = bone;
        rest_[b] = bone ? bone->LocalRotation() : Quat::Identity();
        restUnposed_[b] = rest_[b] * Quat::Euler(Vec3{});
    }
    clipTargets_.clear();
    clipStart_.clear();
    if (built_) {
        for (const auto& clip : built_->Clips()) {
            // Marks where this clip's targets begin in the flat list. Clips with 3 and 2 curves
            // give starts 0 and 3, so curve 1 of the second clip is target 4. Paths that find
            // nothing are stored as null to keep this numbering intact.
            clipStart_.push_back(clipTargets_.size());
            for (const auto& curve : clip.curves) clipTargets_.emplace_back(FindPath(Obj(), curve.path));
        }
    }
    if (markedForThePicture_) MarkPosedObjects(true);  // the objects found now
}

// --- parameters ---

int Animator::Parameter(int32_t id, AnimatorParameterType type, bool forWrite) const {
    // Getters are const but must not index values_ with another controller's layout, so a changed
    // controller is built here, on first access. That puts the parameters back to their defaults.
    if (built_ != Controller.Shared()) const_cast<Animator*>(this)->Build();
    int i = built_ ? built_->FindParameter(id) : -1;
    bool fits = i >= 0;
    // Only writes check the type. Reads accept any type, because GetInteger and GetBool go through
    // GetFloat and convert the stored float.
    if (fits && forWrite) {
        auto t = built_->Parameters()[static_cast<size_t>(i)].type;
        fits = t == type;
    }
    if (!fits) {
        if (!warned_) {
            warned_ = true;
            Log::Warning("Animator on '" + Obj().Name() + "': no " +
                         (i >= 0 ? std::string("parameter of that type") : std::string("parameter")) +
                         " with id " + std::to_string(id));
        }
        return -1;
    }
    return i;
}

void Animator::SetFloat(int32_t id, float v) {
    if (int i = Parameter(id, AnimatorParameterType::Float, true); i >= 0)
        values_[static_cast<size_t>(i)] = v;
}
// All parameter types share one float array, so integers are exact only up to 16,777,216 in
// magnitude.
void Animator::SetInteger(int32_t id, int32_t v) {
    if (int i = Parameter(id, AnimatorParameterType::Int, true); i >= 0)
        values_[static_cast<size_t>(i)] = static_cast<float>(v);
}
void Animator::SetBool(int32_t id, bool v) {
    if (int i = Parameter(id, AnimatorParameterType::Bool, true); i >= 0)
        values_[static_cast<size_t>(i)] = v ? 1.0f : 0.0f;
}
// Stays set until a transition that lists it is taken or ResetTrigger clears it; setting it twice
// before then counts once.
void Animator::SetTrigger(int32_t id) {
    if (int i = Parameter(id, AnimatorParameterType::Trigger, true); i >= 0)
        values_[static_cast<size_t>(i)] = 1.0f;
}
void Animator::ResetTrigger(int32_t id) {
    if (int i = Parameter(id, AnimatorParameterType::Trigger, true); i >= 0)
        values_[static_cast<size_t>(i)] = 0.0f;
}
float Animator::GetFloat(int32_t id) const {
    int i = Parameter(id, AnimatorParameterType::Float, false);
    return i >= 0 ? values_[static_cast<size_t>(i)] : 0.0f;
}

// --- state machine ---

float Animator::StateSpeed(const AnimatorStateData& s) const {
    float speed = s.speed;
    // The parameter multiplies the state's own speed: 2 with a parameter of 0.5 plays at 1, and a
    // parameter of 0 freezes the state. A negative index means no parameter.
    if (s.speedParameter >= 0) speed *= values_[static_cast<size_t>(s.speedParameter)];
    return speed;
}

float Animator::Normalized(int layer, const StatePlay& p) const {
    const auto& s = built_->Layers()[static_cast<size_t>(layer)].states[static_cast<size_t>(p.state)];
    // Not wrapped: 3 seconds in a state of length 2 gives 1.5. Parse rejects lengths of zero or
    // less, so the divisor is positive.
    return p.time / s.length;
}

// All conditions must hold. An empty list holds too, which is how a transition with only an exit
// time passes.
bool Animator::ConditionsHold(const AnimatorTransition& t) const {
    for (const auto& c : t.conditions) {
        const float v = values_[static_cast<size_t>(c.parameter)];
        bool ok = false;
        switch (c.mode) {
            case ConditionMode::If:
                ok = v != 0.0f;
                break;
            case ConditionMode::IfNot:
                ok = v == 0.0f;
                break;
            case ConditionMode::Greater:
                ok = v > c.threshold;
                break;
            case ConditionMode::Less:
                ok = v < c.threshold;
                break;
            // Exact comparison, which suits ints because they are stored as whole floats.
            case ConditionMode::Equals:
                ok = v == c.threshold;
                break;
            case ConditionMode::NotEqual:
                ok = v != c.threshold;
                break;
        }
        if (!ok) return false;
    }
    return true;
}

// Called only for the transition being taken, so a trigger that was tested by a rejected
// transition stays set for others. Bools keep their value.
void Animator::ConsumeTriggers(const AnimatorTransition& t) {
    for (const auto& c : t.conditions)
        if (built_->Parameters()[static_cast<size_t>(c.parameter)].type == AnimatorParameterType::Trigger)
            values_[static_cast<size_t>(c.parameter)] = 0.0f;
}

// Advances one layer and starts at most one transition. While one is running, both states keep
// playing and no other transition is considered.
void Animator::StepLayer(int li, float dt) {
    const AnimatorLayerData& data = built_->Layers()[static_cast<size_t>(li)];
    Layer& l = layers_[static_cast<size_t>(li)];
    auto advance = [&](StatePlay& p) {
        p.time += dt * StateSpeed(data.states[static_cast<size_t>(p.state)]);
    };
    advance(l.current);
    if (l.inTransition) {
        advance(l.next);
        l.transitionTime += dt;
        // The small margin absorbs rounding in the summed frame steps, which could otherwise hold
        // the transition open one frame longer.
        if (l.transitionTime + 1e-6f >= l.transitionDuration) {
            // The target keeps the time it played during the blend, so it carries on instead of
            // restarting.
            l.current = l.next;
            l.inTransition = false;
        }
        return;  // a transition runs to its end before another is taken
    }
    // The first transition that passes wins, so list order is priority; Parse puts the any-state
    // ones first.
    for (const auto& t : data.transitions) {
        if (t.from >= 0 && t.from != l.current.state) continue;
        if (t.from < 0 && t.to == l.current.state) continue;  // any-state transitions skip their own target
        // Compared with the unwrapped time: exit time 0.9 in a state of length 2 is reached at 1.8
        // seconds and stays reached in later loops.
        if (t.exitTime && Normalized(li, l.current) + 1e-6f < *t.exitTime) continue;
        if (!ConditionsHold(t)) continue;
        ConsumeTriggers(t);
        l.next = {t.to, 0.0f};
        // An instant change never sets inTransition, so transitionDuration is above zero whenever
        // WritePose divides by it.
        if (t.duration <= 0.0f) {
            l.current = l.next;
        } else {
            l.inTransition = true;
            l.transitionTime = 0.0f;
            l.transitionDuration = t.duration;
        }
        return;
    }
}

// During a transition this still reports the state being left; the target becomes current once the
// blend ends. A bad layer or no controller gives a default snapshot.
AnimatorStateSnapshot Animator::CurrentStateInfo(int layer) const {
    if (built_ != Controller.Shared()) const_cast<Animator*>(this)->Build();
    if (!built_ || layer < 0 || layer >= LayerCount()) return {};
    const StatePlay& p = layers_[static_cast<size_t>(layer)].current;
    const auto& s = built_->Layers()[static_cast<size_t>(layer)].states[static_cast<size_t>(p.state)];
    return {s.fullPathHash, s.nameHash, Normalized(layer, p), s.length, StateSpeed(s)};
}

AnimatorStateSnapshot Animator::NextStateInfo(int layer) const {
    if (!IsInTransition(layer)) return {};
    const StatePlay& p = layers_[static_cast<size_t>(layer)].next;
    const auto& s = built_->Layers()[static_cast<size_t>(layer)].states[static_cast<size_t>(p.state)];
    return {s.fullPathHash, s.nameHash, Normalized(layer, p), s.length, StateSpeed(s)};
}

bool Animator::IsInTransition(int layer) const {
    return built_ && layer >= 0 && layer < LayerCount() && layers_[static_cast<size_t>(layer)].inTransition;
}

// --- pose ---

void Animator::WriteClip(const StatePlay& p, const AnimatorLayerData& data, float weight) {
    const auto& s = data.states[static_cast<size_t>(p.state)];
    if (s.clip < 0 || weight <= 0.0f) return;
    const auto& clip = built_->Clips()[static_cast<size_t>(s.clip)];
    // Wraps or holds by the clip's own length, not the state's: 5 seconds into a 2 second clip
    // samples at 1 when looping and at 2 otherwise.
    const float at = clip.loop ? std::fmod(p.time, clip.length) : std::fmin(p.time, clip.length);
    const size_t start = clipStart_[static_cast<size_t>(s.clip)];
    for (size_t k = 0; k < clip.curves.size(); ++k) {
        SceneObject* o = clipTargets_[start + k].Get();
        if (!o) continue;
        const ClipCurve& c = clip.curves[k];
        const float v = c.curve.Evaluate(at);
        // Reads the whole vector because a curve drives a single axis; the other two are written
        // back as they were.
        Vec3 value = c.property == 0 ? o->LocalPosition()
                                     : (c.property == 1 ? o->LocalEulerAngles() : o->LocalScale());
        // Angles turn the short way: from 350 towards 10 the difference is +20, so weight 0.5
        // gives 360, where a plain blend would give 180.
        value[c.axis] = c.property == 1 ? value[c.axis] + DeltaAngle(value[c.axis], v) * weight
                                        : LerpUnclamped(value[c.axis], v, weight);
        if (c.property == 0)
            o->SetLocalPosition(value);
        else if (c.property == 1)
            o->SetLocalEulerAngles(value);
        else
            o->SetLocalScale(value);
    }
}

// Procedural offsets are gathered over all layers and applied to the bones at the end, while clip
// curves are written layer by layer inside the loop. On an object driven by both, the bone
// rotation therefore lands last.
void Animator::WritePose() {
    BoneOffsets pose{}, a{}, b{};
    bool any = false;
    for (size_t li = 0; li < layers_.size(); ++li) {
        const AnimatorLayerData& data = built_->Layers()[li];
        const Layer& l = layers_[li];
        // The base layer has full weight whatever its data says.
        const float layerWeight = li == 0 ? 1.0f : data.weight;
        if (layerWeight <= 0.0f) continue;
        // Share of the target state: 0.05 seconds into a 0.2 second transition gives 0.25, leaving
        // 0.75 for the current state.
        const float w = l.inTransition ? Clamp01(l.transitionTime / l.transitionDuration) : 0.0f;
        const auto& cur = data.states[static_cast<size_t>(l.current.state)];
        SampleMotion(cur.motion, Normalized(static_cast<int>(li), l.current), a);
        if (l.inTransition) {
            const auto& nxt = data.states[static_cast<size_t>(l.next.state)];
            SampleMotion(nxt.motion, Normalized(static_cast<int>(li), l.next), b);
            for (size_t k = 0; k < kHumanBoneCount; ++k) a[k] = Vec3::LerpUnclamped(a[k], b[k], w);
        }
        // A layer with no procedural motion on either side must leave the pose of the layers below
        // alone, so it is not blended in.
        const bool moves = cur.motion != ProceduralMotion::None ||
                           (l.inTransition &&
                            data.states[static_cast<size_t>(l.next.state)].motion != ProceduralMotion::None);
        if (moves) {
            for (size_t k = 0; k < kHumanBoneCount; ++k)
                pose[k] = Vec3::LerpUnclamped(pose[k], a[k], layerWeight);
            any = true;
        }
        WriteClip(l.current, data, layerWeight * (1.0f - w));
        if (l.inTransition) WriteClip(l.next, data, layerWeight * w);
    }
    // With clips only, the bones are not reset to rest, which would overwrite what the clips just
    // wrote.
    if (!any) return;
    for (size_t k = 0; k < kHumanBoneCount; ++k) {
        SceneObject* bone = bones_[k].Get();
        if (!bone) continue;
        // A bone the motions leave alone (an offset of exactly +0 on every axis) gets the rotation worked
        // out for that offset once, at binding: the same value, without the three sines and cosines.
        const Vec3 p = pose[k];
        // The combined bits are zero only if all three floats are +0; a -0 carries its sign bit
        // and takes the full product.
        const bool unposed =
            (std::bit_cast<uint32_t>(p.x) | std::bit_cast<uint32_t>(p.y) | std::bit_cast<uint32_t>(p.z)) == 0;
        bone->SetLocalRotation(unposed ? restUnposed_[k] : rest_[k] * Quat::Euler(p));
    }
}

void Animator::RunIKPass(int layer) {
    SceneObject& o = Obj();
    for (size_t i = 0; i < o.BehaviourCount(); ++i) {
        Behaviour* b = o.BehaviourAt(i);
        if (!b->HasHook(kHookIkPass) || !b->IsLive()) continue;
        // Caught per behaviour, so one that throws does not keep the others from setting their
        // goals.
        try {
            b->OnIkPass(layer);
        } catch (const std::exception& e) {
            Log::Error("Exception in " + b->Type().name + ".OnIkPass on '" + o.Name() + "': " + e.what());
        }
    }
}

void Animator::SolveIK() {
    struct Arm {
        HumanBone upper, lower, hand;
    };
    // Left before right, matching LimbGoal, because the same index picks the goal from goals_.
    const Arm arms[2] = {{HumanBone::LeftUpperArm, HumanBone::LeftLowerArm, HumanBone::LeftHand},
                         {HumanBone::RightUpperArm, HumanBone::RightLowerArm, HumanBone::RightHand}};
    for (size_t g = 0; g < 2; ++g) {
        const IKGoal& goal = goals_[g];
        SceneObject* hand = BoneObject(arms[g].hand);
        if (!hand) continue;
        if (goal.positionWeight > 0.0f) {
            SceneObject* upper = BoneObject(arms[g].upper);
            SceneObject* lower = BoneObject(arms[g].lower);
            if (upper && lower) {
                // The weight moves the target, not the solved joints: at 0.5 the hand aims halfway
                // between its animated position and the goal.
                Vec3 target = Vec3::LerpUnclamped(hand->Position(), goal.position, goal.positionWeight);
                SolveTwoBone(*upper, *lower, *hand, target, -Obj().Forward());
            }
        }
        // Done after the arm solve, so the blend starts from the rotation the solve left on the
        // hand.
        if (goal.rotationWeight > 0.0f)
            hand->SetRotation(Quat::Slerp(hand->Rotation(), goal.rotation, goal.rotationWeight));
    }
    if (lookAtWeight_ > 0.0f) {
        if (SceneObject* head = BoneObject(HumanBone::Head)) {
            Vec3 to = lookAt_ - head->Position();
            // A look-at point within about 0.0001 units of the head gives no usable direction, so
            // the head keeps its rotation.
            if (to.SqrLength() > 1e-8f)
                head->SetRotation(
                    Quat::Slerp(head->Rotation(), Quat::FacingRotation(to, Obj().Up()), lookAtWeight_));
        }
    }
}

bool Animator::WillPose() const {
    return module_ && module_->Poses(*this);
}

void Animator::Evaluate(float dt, bool seen) {
    if (built_ != Controller.Shared()) Build();
    if (!built_) return;
    if (PoseOnlyWhenSeen != markedForThePicture_) MarkPosedObjects(PoseOnlyWhenSeen);
    // Scales state times and transition times alike: at Speed 2 a 0.2 second transition takes 0.1
    // seconds of frame time.
    dt *= Speed;
    for (int l = 0; l < LayerCount(); ++l) StepLayer(l, dt);
    // Cleared before the hooks run, even when unseen, so weights must be set inside OnIkPass each
    // frame; ones set earlier are lost. Goal positions and rotations persist.
    for (auto& g : goals_) g.positionWeight = g.rotationWeight = 0.0f;
    lookAtWeight_ = 0.0f;
    if (!seen) return;
    WritePose();
    bool anyIK = false;
    for (int l = 0; l < LayerCount(); ++l) {
        if (!built_->Layers()[static_cast<size_t>(l)].ikPass) continue;
        RunIKPass(l);
        anyIK = true;
    }
    // Solved once after every layer's hooks, so a later layer's goals replace those an earlier one
    // set for the same hand.
    if (anyIK) SolveIK();
}

}  // namespace engine
