#pragma once
// Plays an animator controller on an object, in the engine's animation slot (after tweens, before
// OnAfterFrame). Each frame: the state machines advance and take their transitions; the pose is written
// (procedural motions on the bones found by name, clip curves on their transforms, blended across a
// transition); then, for every layer with an IK pass, the object's behaviours get OnIkPass(layer)
// to set hand goals and a look-at point, and the hands reach their goals with a two-bone solve.
//
// Parameters are set by name or by id (AnimatorHash of the name, the same for every animator, so
// callers may keep them as static ids). IK goal weights go back to zero every frame.
#include <array>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/animation/animator_controller.hpp"
#include "platform/animation/human_bones.hpp"
#include "platform/scene/behaviour.hpp"
#include "platform/scene/scene_object.hpp"

namespace engine {

class AnimationModule;

enum class LimbGoal : uint8_t { LeftHand, RightHand };

struct AnimatorStateSnapshot {
    int32_t fullPathHash = 0;  // AnimatorHash("Layer.State")
    int32_t shortNameHash = 0;
    float normalizedTime = 0.0f;  // loops counted in the integer part
    float length = 0.0f;
    float speed = 1.0f;
    bool IsName(std::string_view name) const {
        int32_t h = AnimatorHash(name);
        return h == fullPathHash || h == shortNameHash;
    }
};

class Animator : public Behaviour {
    ARENA_BEHAVIOUR(Animator, Behaviour)
public:
    AssetRef<AnimatorController> Controller;
    float Speed = 1.0f;
    // Poses only while a camera sees the sphere of SeenRadius about this object: for a character whose
    // bones nothing but the picture reads. Unseen, its state machines still advance (their states and
    // times, and so what it does when seen again, are the same), but its bones keep the pose they had
    // and its IK pass does not run; the pose is written from the state alone, so the first frame seen
    // again is posed as if it had never stopped. Seen means seen in the frame drawn last (see
    // SightRecord): a run that draws nothing poses none of these.
    bool PoseOnlyWhenSeen = false;
    float SeenRadius = 2.0f;

    static void Reflect(TypeBuilder<Animator>& t);
    ~Animator() override;

    void SetController(std::shared_ptr<AnimatorController> controller);

    // Parameters. An unknown name or id, or one of another type, logs a warning once and does nothing.
    void SetFloat(std::string_view name, float v) { SetFloat(AnimatorHash(name), v); }
    void SetFloat(int32_t id, float v);
    void SetInteger(std::string_view name, int32_t v) { SetInteger(AnimatorHash(name), v); }
    void SetInteger(int32_t id, int32_t v);
    void SetBool(std::string_view name, bool v) { SetBool(AnimatorHash(name), v); }
    void SetBool(int32_t id, bool v);
    void SetTrigger(std::string_view name) { SetTrigger(AnimatorHash(name)); }
    void SetTrigger(int32_t id);
    void ResetTrigger(std::string_view name) { ResetTrigger(AnimatorHash(name)); }
    void ResetTrigger(int32_t id);
    float GetFloat(std::string_view name) const { return GetFloat(AnimatorHash(name)); }
    float GetFloat(int32_t id) const;
    int32_t GetInteger(std::string_view name) const {
        return static_cast<int32_t>(GetFloat(AnimatorHash(name)));
    }
    bool GetBool(std::string_view name) const { return GetFloat(AnimatorHash(name)) != 0.0f; }

    AnimatorStateSnapshot CurrentStateInfo(int layer) const;
    AnimatorStateSnapshot NextStateInfo(int layer) const;
    bool IsInTransition(int layer) const;
    int LayerCount() const { return static_cast<int>(layers_.size()); }

    // IK goals and look-at, for OnIkPass.
    void SetLimbGoalPosition(LimbGoal goal, Vec3 position) { Goal(goal).position = position; }
    void SetLimbGoalRotation(LimbGoal goal, Quat rotation) { Goal(goal).rotation = rotation; }
    void SetLimbGoalPositionWeight(LimbGoal goal, float w) { Goal(goal).positionWeight = Clamp01(w); }
    void SetLimbGoalRotationWeight(LimbGoal goal, float w) { Goal(goal).rotationWeight = Clamp01(w); }
    Vec3 LimbGoalPosition(LimbGoal goal) const { return goals_[static_cast<size_t>(goal)].position; }
    float LimbGoalPositionWeight(LimbGoal goal) const {
        return goals_[static_cast<size_t>(goal)].positionWeight;
    }
    float LimbGoalRotationWeight(LimbGoal goal) const {
        return goals_[static_cast<size_t>(goal)].rotationWeight;
    }
    void SetGazePoint(Vec3 p) { lookAt_ = p; }
    void SetGazeWeight(float w) { lookAtWeight_ = Clamp01(w); }

    // The bone found under this object by its name, or nullptr.
    SceneObject* BoneObject(HumanBone bone) const { return bones_[static_cast<size_t>(bone)].Get(); }
    // Looks the bones and the clip paths up again (after the hierarchy changed).
    void Rebind();

    // Whether this frame's pass will pose the bones (false for one posing only when seen that no camera
    // saw, and for one no animation module plays): what gathers only what the pose needs (IK goals) can
    // leave it out too.
    bool WillPose() const;

    // One frame: state machines, pose, IK pass. The module calls it with the frame's time, and with
    // whether a camera saw this animator in the frame drawn last.
    void Evaluate(float frameStep, bool seen);

    void OnSwitchedOn() override;
    void OnSwitchedOff() override;

private:
    friend class AnimationModule;
    struct IKGoal {
        Vec3 position;
        Quat rotation;
        float positionWeight = 0.0f;
        float rotationWeight = 0.0f;
    };
    struct StatePlay {
        int state = 0;
        float time = 0.0f;  // seconds played, scaled by the state's speed
    };
    struct Layer {
        StatePlay current;
        StatePlay next;
        bool inTransition = false;
        float transitionTime = 0.0f;
        float transitionDuration = 0.0f;
    };

    IKGoal& Goal(LimbGoal g) { return goals_[static_cast<size_t>(g)]; }
    void Build();
    int Parameter(int32_t id, AnimatorParameterType type, bool forWrite) const;
    bool ConditionsHold(const AnimatorTransition& t) const;
    void ConsumeTriggers(const AnimatorTransition& t);
    float StateSpeed(const AnimatorStateData& s) const;
    float Normalized(int layer, const StatePlay& p) const;
    void StepLayer(int layer, float dt);
    void WritePose();
    void WriteClip(const StatePlay& p, const AnimatorLayerData& data, float weight);
    void RunIKPass(int layer);
    void SolveIK();
    // Flags the bones and clip targets as placed only for the picture (or no longer).
    void MarkPosedObjects(bool forThePicture);

    std::shared_ptr<AnimatorController> built_;
    std::vector<float> values_;  // parameter values, in the controller's order
    std::vector<Layer> layers_;
    std::array<Ref<SceneObject>, kHumanBoneCount> bones_;
    std::array<Quat, kHumanBoneCount> rest_;
    std::array<Quat, kHumanBoneCount> restUnposed_;  // rest_ with a zero offset applied, as WritePose would
    std::vector<Ref<SceneObject>> clipTargets_;      // per clip curve, flattened over the clips
    std::vector<size_t> clipStart_;
    std::array<IKGoal, 2> goals_;
    Vec3 lookAt_;
    float lookAtWeight_ = 0.0f;
    AnimationModule* module_ = nullptr;
    bool markedForThePicture_ = false;
    mutable bool warned_ = false;
};

}  // namespace engine
