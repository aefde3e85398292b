#pragma once
// An animator's state machine as authored (JSON): parameters, layers of states, transitions with
// conditions and optional exit times, and keyframed clips. Checked when it loads.
//
//   { "parameters": [ {"name": "speed", "type": "float"}, {"name": "Dance", "type": "bool"},
//                     {"name": "Open", "type": "trigger"} ],
//     "clips": [ {"name": "LidOpen", "length": 1, "loop": false, "curves": [
//                  {"path": "Lid", "property": "localEulerAngles.x", "keys": [[0, 0, 0, 0], [1, 90, 0, 0]]}]}
//                  ],
//     "layers": [ {"name": "Base Layer", "ikPass": true, "default": "Idle",
//       "states": [ {"name": "Idle", "motion": "Idle"},
//                   {"name": "Walk", "motion": "Walk", "length": 0.8, "speedParameter": "speed"} ],
//       "transitions": [ {"from": "Idle", "to": "Walk", "duration": 0.15,
//                         "conditions": [{"parameter": "speed", "mode": "Greater", "threshold": 0.1}]},
//                        {"from": "Any", "to": "Dance", "conditions": [{"parameter": "Dance", "mode": "If"}]}
//                        ] } ] }
//
// A state's motion is one of the procedural character motions (Idle, Walk, Dance, Hit), a clip's name, or
// nothing. Condition modes: If, IfNot (bools and triggers), Greater, Less (numbers), Equals, NotEqual (ints).
// A transition with "exitTime" waits until the state's normalised time reaches it.
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/reflect/animation_curve.hpp"
#include "platform/reflect/asset.hpp"

namespace engine {

class AnimatorError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

enum class AnimatorParameterType : uint8_t { Float, Int, Bool, Trigger };
enum class ConditionMode : uint8_t { If, IfNot, Greater, Less, Equals, NotEqual };
enum class ProceduralMotion : uint8_t { None, Idle, Walk, Dance, Hit };

// The animator's name hash (FNV-1a), as the ids of parameters and states.
int32_t AnimatorHash(std::string_view name);

struct AnimatorParameter {
    std::string name;
    int32_t id = 0;
    AnimatorParameterType type = AnimatorParameterType::Float;
    float defaultValue = 0.0f;  // ints and bools as 0/1
};

// One animated transform property: "localPosition.x", "localEulerAngles.y", "localScale.z".
struct ClipCurve {
    std::string path;  // child path from the animator's object, "A/B"; empty for the object itself
    int property = 0;  // 0 localPosition, 1 localEulerAngles, 2 localScale
    int axis = 0;
    AnimationCurve curve;
};

struct AnimationClipData {
    std::string name;
    float length = 1.0f;
    bool loop = false;  // a clip that does not loop holds its last frame
    std::vector<ClipCurve> curves;
};

struct AnimatorCondition {
    int parameter = 0;  // index into the controller's parameters
    ConditionMode mode = ConditionMode::If;
    float threshold = 0.0f;
};

struct AnimatorTransition {
    int from = -1;  // -1: any state
    int to = 0;
    float duration = 0.0f;  // seconds
    std::optional<float> exitTime;
    std::vector<AnimatorCondition> conditions;
};

struct AnimatorStateData {
    std::string name;
    int32_t nameHash = 0;
    int32_t fullPathHash = 0;
    float length = 1.0f;
    float speed = 1.0f;
    int speedParameter = -1;  // a float parameter that multiplies the speed
    ProceduralMotion motion = ProceduralMotion::None;
    int clip = -1;
};

struct AnimatorLayerData {
    std::string name;
    float weight = 1.0f;
    bool ikPass = false;
    int defaultState = 0;
    std::vector<AnimatorStateData> states;
    std::vector<AnimatorTransition> transitions;  // any-state ones first, then in authored order
};

class AnimatorController : public Asset {
public:
    static constexpr std::string_view kAssetTypeName = "AnimatorController";

    // Throws AnimatorError naming the source and what is wrong.
    static std::shared_ptr<AnimatorController> Parse(std::string_view json, std::string source = "animator");
    static std::shared_ptr<AnimatorController> Load(const std::string& path);

    const std::vector<AnimatorParameter>& Parameters() const { return parameters_; }
    const std::vector<AnimatorLayerData>& Layers() const { return layers_; }
    const std::vector<AnimationClipData>& Clips() const { return clips_; }
    int FindParameter(int32_t id) const;

private:
    std::vector<AnimatorParameter> parameters_;
    std::vector<AnimatorLayerData> layers_;
    std::vector<AnimationClipData> clips_;
};

}  // namespace engine
