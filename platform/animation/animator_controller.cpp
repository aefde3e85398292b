/*
 * Turns the JSON text of an animator controller into the index-based tables that Animator plays.
 * Parse works in dependency order: parameters, clips, then each layer's states, default state and
 * transitions, because later parts name earlier ones and those names become indices on the spot.
 * Its checks throw AnimatorError with the source and the place in the JSON, and a throw discards
 * the half-built controller. Load reads a file, hands its text to Parse and records the path.
 */
#include "platform/animation/animator_controller.hpp"

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

namespace engine {
namespace {

using Json = nlohmann::json;

// Holds the source name by reference, so that string must outlive it; in Parse it is the
// function's own parameter.
struct Ctx {
    const std::string& source;
    [[noreturn]] void Fail(const std::string& where, const std::string& what) const {
        throw AnimatorError(source + ": " + where + ": " + what);
    }
    // An absent optional key gives an empty string, so callers cannot tell it from an explicit "".
    // A key that is present with another type fails even when optional.
    std::string Str(const Json& j, const char* key, const std::string& where, bool required = true) const {
        auto it = j.find(key);
        if (it == j.end()) {
            if (required) Fail(where, std::string("needs \"") + key + "\"");
            return {};
        }
        if (!it->is_string()) Fail(where, std::string("\"") + key + "\" must be a string");
        return it->get<std::string>();
    }
    float Num(const Json& j, const char* key, float fallback, const std::string& where) const {
        auto it = j.find(key);
        if (it == j.end()) return fallback;
        if (!it->is_number()) Fail(where, std::string("\"") + key + "\" must be a number");
        return it->get<float>();
    }
    const Json& Array(const Json& j, const char* key, const std::string& where) const {
        // Static, so that a missing key can still return a valid reference; callers then loop zero
        // times or reject the empty array themselves.
        static const Json empty = Json::array();
        auto it = j.find(key);
        if (it == j.end()) return empty;
        if (!it->is_array()) Fail(where, std::string("\"") + key + "\" must be an array");
        return *it;
    }
};

// The position in the table becomes the enum value, so each table must keep the order of its enum:
// "int" in kParamTypes is index 1.
template <class E, size_t N>
std::optional<E> Named(const char* const (&names)[N], const std::string& s) {
    for (size_t i = 0; i < N; ++i)
        if (s == names[i]) return static_cast<E>(i);
    return std::nullopt;
}

const char* const kParamTypes[] = {"float", "int", "bool", "trigger"};
const char* const kModes[] = {"If", "IfNot", "Greater", "Less", "Equals", "NotEqual"};
// The empty first name matches a state without a "motion", which then needs no clip.
const char* const kMotions[] = {"", "Idle", "Walk", "Dance", "Hit"};
// The index is the property number that WriteClip tests: 0 position, 1 Euler angles, anything else
// scale.
const char* const kProperties[] = {"localPosition", "localEulerAngles", "localScale"};

// Splits the property at its last dot: "localPosition.y" gives property 0 and axis 1. The path may
// be left out, which targets the animator's own object.
ClipCurve ParseCurve(const Ctx& c, const Json& j, const std::string& where) {
    ClipCurve curve;
    curve.path = c.Str(j, "path", where, false);
    std::string prop = c.Str(j, "property", where);
    auto dot = prop.rfind('.');
    auto kind = dot == std::string::npos ? std::nullopt : Named<int>(kProperties, prop.substr(0, dot));
    std::string axis = dot == std::string::npos ? "" : prop.substr(dot + 1);
    if (!kind || (axis != "x" && axis != "y" && axis != "z"))
        c.Fail(where, "unknown property '" + prop +
                          "' (localPosition, localEulerAngles or localScale, then .x .y .z)");
    curve.property = *kind;
    // The check above admits only x, y and z, so this gives 0, 1 or 2 and is a valid vector index.
    curve.axis = axis[0] - 'x';
    const Json& keys = c.Array(j, "keys", where);
    for (size_t i = 0; i < keys.size(); ++i) {
        const Json& k = keys[i];
        // Time and value are required. The tangents may be left out from the end and then keep
        // CurveKey's defaults, so an outTangent cannot be given without an inTangent.
        if (!k.is_array() || k.size() < 2 || k.size() > 4)
            c.Fail(where + ".keys[" + std::to_string(i) + "]",
                   "a key is [time, value, inTangent, outTangent]");
        CurveKey key;
        key.time = k[0].get<float>();
        key.value = k[1].get<float>();
        if (k.size() > 2) key.inTangent = k[2].get<float>();
        if (k.size() > 3) key.outTangent = k[3].get<float>();
        curve.curve.keys.push_back(key);
    }
    if (curve.curve.keys.empty()) c.Fail(where, "a curve needs at least one key");
    return curve;
}

}  // namespace

// The 32-bit FNV-1a hash of the name's bytes, case-sensitive. Unsigned arithmetic makes the
// overflow wrap in a defined way, and the cast to uint8_t gives bytes above 127 the same result
// whether char is signed or not.
int32_t AnimatorHash(std::string_view name) {
    uint32_t h = 2166136261u;
    for (char ch : name) {
        h ^= static_cast<uint8_t>(ch);
        h *= 16777619u;
    }
    return static_cast<int32_t>(h);
}

int AnimatorController::FindParameter(int32_t id) const {
    for (size_t i = 0; i < parameters_.size(); ++i)
        if (parameters_[i].id == id) return static_cast<int>(i);
    return -1;
}

std::shared_ptr<AnimatorController> AnimatorController::Parse(std::string_view text, std::string source) {
    Ctx c{source};
    // The last argument turns exceptions off: malformed text gives a discarded value, reported
    // below like any other non-object.
    Json j = Json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) throw AnimatorError(source + ": not a JSON object");
    auto ctl = std::make_shared<AnimatorController>();

    const Json& params = c.Array(j, "parameters", "parameters");
    for (size_t i = 0; i < params.size(); ++i) {
        std::string where = "parameters[" + std::to_string(i) + "]";
        AnimatorParameter p;
        p.name = c.Str(params[i], "name", where);
        std::string type = c.Str(params[i], "type", where);
        auto t = Named<AnimatorParameterType>(kParamTypes, type);
        if (!t) c.Fail(where, "unknown parameter type '" + type + "' (float, int, bool, trigger)");
        p.type = *t;
        p.id = AnimatorHash(p.name);
        // A bool or a number is accepted for any parameter type, so true on a float parameter
        // starts it at 1, and a trigger can start set.
        if (auto v = params[i].find("value"); v != params[i].end()) {
            if (v->is_boolean())
                p.defaultValue = v->get<bool>() ? 1.0f : 0.0f;
            else if (v->is_number())
                p.defaultValue = v->get<float>();
            else
                c.Fail(where, "\"value\" must be a number or a bool");
        }
        // Compared by hash, so two different names with the same hash are refused as well; lookups
        // by id could not tell them apart. It must come before the push, or the parameter would
        // find itself.
        if (ctl->FindParameter(p.id) >= 0) c.Fail(where, "parameter '" + p.name + "' is declared twice");
        ctl->parameters_.push_back(std::move(p));
    }

    const Json& clips = c.Array(j, "clips", "clips");
    for (size_t i = 0; i < clips.size(); ++i) {
        std::string where = "clips[" + std::to_string(i) + "]";
        AnimationClipData clip;
        clip.name = c.Str(clips[i], "name", where);
        clip.length = c.Num(clips[i], "length", 1.0f, where);
        // WriteClip takes the time modulo this length, which has no result for zero.
        if (clip.length <= 0.0f) c.Fail(where, "\"length\" must be above zero");
        // A value that is not a boolean counts as false instead of failing, so "loop": 1 does not
        // loop.
        if (auto l = clips[i].find("loop"); l != clips[i].end())
            clip.loop = l->is_boolean() && l->get<bool>();
        const Json& curves = c.Array(clips[i], "curves", where);
        for (size_t k = 0; k < curves.size(); ++k)
            clip.curves.push_back(ParseCurve(c, curves[k], where + ".curves[" + std::to_string(k) + "]"));
        ctl->clips_.push_back(std::move(clip));
    }

    const Json& layers = c.Array(j, "layers", "layers");
    if (layers.empty()) c.Fail("layers", "a controller needs at least one layer");
    for (size_t l = 0; l < layers.size(); ++l) {
        const Json& lj = layers[l];
        std::string where = "layers[" + std::to_string(l) + "]";
        AnimatorLayerData layer;
        layer.name = c.Str(lj, "name", where);
        // Layers above the first default to weight 0, and WritePose skips those: such a layer
        // steps its states but does not show until given a weight.
        layer.weight = c.Num(lj, "weight", l == 0 ? 1.0f : 0.0f, where);
        if (auto ik = lj.find("ikPass"); ik != lj.end()) layer.ikPass = ik->is_boolean() && ik->get<bool>();
        const Json& states = c.Array(lj, "states", where);
        // Guarantees that state 0, the fallback default, exists.
        if (states.empty()) c.Fail(where, "a layer needs at least one state");
        for (size_t s = 0; s < states.size(); ++s) {
            std::string sw = where + ".states[" + std::to_string(s) + "]";
            AnimatorStateData st;
            st.name = c.Str(states[s], "name", sw);
            st.nameHash = AnimatorHash(st.name);
            // Joined with a dot, so state "Walk" in layer "Base" answers to "Base.Walk" as well as
            // to "Walk".
            st.fullPathHash = AnimatorHash(layer.name + "." + st.name);
            st.length = c.Num(states[s], "length", 1.0f, sw);
            st.speed = c.Num(states[s], "speed", 1.0f, sw);
            if (st.length <= 0.0f) c.Fail(sw, "\"length\" must be above zero");
            std::string motion = c.Str(states[s], "motion", sw, false);
            // Built-in motions are matched first, so a clip named "Walk" cannot be chosen here.
            if (auto m = Named<ProceduralMotion>(kMotions, motion)) {
                st.motion = *m;
            } else {
                // The loop does not stop at a match, so among clips of the same name the last one
                // is used.
                for (size_t k = 0; k < ctl->clips_.size(); ++k)
                    if (ctl->clips_[k].name == motion) st.clip = static_cast<int>(k);
                if (st.clip < 0)
                    c.Fail(sw, "unknown motion '" + motion + "' (Idle, Walk, Dance, Hit or a clip)");
                // A state without its own length takes the clip's. An explicit one changes only
                // normalized time and so exit times; the clip is still sampled in seconds against
                // its own length.
                if (!states[s].contains("length"))
                    st.length = ctl->clips_[static_cast<size_t>(st.clip)].length;
            }
            std::string speedParam = c.Str(states[s], "speedParameter", sw, false);
            if (!speedParam.empty()) {
                // Resolved to an index once, so playing needs no lookup by name. Left negative
                // when no parameter is named, which StateSpeed reads as none.
                st.speedParameter = ctl->FindParameter(AnimatorHash(speedParam));
                if (st.speedParameter < 0) c.Fail(sw, "unknown parameter '" + speedParam + "'");
            }
            layer.states.push_back(std::move(st));
        }
        // Defined after all states are read, so transitions can name any state of the layer
        // regardless of order. With duplicate names the first is used. An unknown name throws in
        // Fail, so no return is needed there.
        auto stateIndex = [&](const std::string& name, const std::string& w) {
            for (size_t s = 0; s < layer.states.size(); ++s)
                if (layer.states[s].name == name) return static_cast<int>(s);
            c.Fail(w, "no state '" + name + "' in layer '" + layer.name + "'");
        };
        std::string def = c.Str(lj, "default", where, false);
        layer.defaultState = def.empty() ? 0 : stateIndex(def, where);

        const Json& transitions = c.Array(lj, "transitions", where);
        // Kept apart so that any-state transitions can be placed first, each group in written
        // order. Idle to Walk, Any to Hit, Walk to Idle becomes Any to Hit, Idle to Walk, Walk to
        // Idle, and StepLayer takes the first that passes.
        std::vector<AnimatorTransition> fromAny, fromState;
        for (size_t t = 0; t < transitions.size(); ++t) {
            const Json& tj = transitions[t];
            std::string tw = where + ".transitions[" + std::to_string(t) + "]";
            AnimatorTransition tr;
            std::string from = c.Str(tj, "from", tw);
            // "Any" is reserved here: a state with that name can be a target but not a source.
            tr.from = from == "Any" ? -1 : stateIndex(from, tw);
            tr.to = stateIndex(c.Str(tj, "to", tw), tw);
            tr.duration = c.Num(tj, "duration", 0.0f, tw);
            // A null exit time counts as absent, leaving the transition to its conditions alone.
            if (auto e = tj.find("exitTime"); e != tj.end() && !e->is_null())
                tr.exitTime = c.Num(tj, "exitTime", 1.0f, tw);
            const Json& conds = c.Array(tj, "conditions", tw);
            for (size_t k = 0; k < conds.size(); ++k) {
                std::string cw = tw + ".conditions[" + std::to_string(k) + "]";
                AnimatorCondition cond;
                std::string pname = c.Str(conds[k], "parameter", cw);
                cond.parameter = ctl->FindParameter(AnimatorHash(pname));
                if (cond.parameter < 0) c.Fail(cw, "unknown parameter '" + pname + "'");
                std::string mode = c.Str(conds[k], "mode", cw);
                auto m = Named<ConditionMode>(kModes, mode);
                if (!m)
                    c.Fail(cw, "unknown mode '" + mode + "' (If, IfNot, Greater, Less, Equals, NotEqual)");
                cond.mode = *m;
                cond.threshold = c.Num(conds[k], "threshold", 0.0f, cw);
                auto type = ctl->parameters_[static_cast<size_t>(cond.parameter)].type;
                bool flag = type == AnimatorParameterType::Bool || type == AnimatorParameterType::Trigger;
                bool flagMode = cond.mode == ConditionMode::If || cond.mode == ConditionMode::IfNot;
                // If and IfNot go with bools and triggers, the four comparisons with floats and
                // ints. "If" on an int gives false against true and is refused; so is "Greater" on
                // a bool.
                if (flag != flagMode)
                    c.Fail(cw, "mode '" + mode + "' does not apply to parameter '" + pname + "'");
                tr.conditions.push_back(cond);
            }
            // Without either, ConditionsHold would pass at once and the source state would be left
            // on the first step that checks it.
            if (tr.conditions.empty() && !tr.exitTime)
                c.Fail(tw, "a transition needs a condition or an exit time");
            (tr.from < 0 ? fromAny : fromState).push_back(std::move(tr));
        }
        layer.transitions = std::move(fromAny);
        layer.transitions.insert(layer.transitions.end(), fromState.begin(), fromState.end());
        ctl->layers_.push_back(std::move(layer));
    }
    return ctl;
}

// Opened in binary so the bytes reach the parser unchanged. The path also serves as the source
// name in error messages, and it is stored on the controller only after parsing succeeds.
std::shared_ptr<AnimatorController> AnimatorController::Load(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw AnimatorError(path + ": cannot be read");
    std::stringstream text;
    text << in.rdbuf();
    auto ctl = Parse(text.str(), path);
    ctl->SetPath(path);
    return ctl;
}

}  // namespace engine
