/*
 * Turns parsed content documents into materials, animator controllers and audio clips, and
 * registers these kinds beside the reflected sprite. The material and clip readers walk the
 * entries one by one and report a bad one without stopping, while a controller goes whole to its
 * own parser, whose exception becomes a content error.
 */
#include "platform/content/builtin_assets.hpp"

#include "platform/animation/animator_controller.hpp"
#include "platform/audio/synth.hpp"
#include "platform/content/asset_kinds.hpp"
#include "platform/content/detail/json_file.hpp"
#include "platform/content/detail/value_reader.hpp"

namespace engine {

namespace {

// {"kind": "Material", "shader": name, "colors": {"_Color": [r, g, b, a]}, "floats": {"_Glossiness": 0.5}}
void ReadMaterial(Material& m, const AssetReadContext& ctx) {
    ValueReader& values = ctx.values;
    for (const auto& [key, v] : ctx.doc.items()) {
        JsonPath at = ctx.path.Key(key);
        if (key == "kind") continue;
        if (key == "shader") {
            values.Read(*FieldTypeOf<std::string>(), &m.shader, v, at);
        } else if (key == "colors" || key == "floats") {
            if (!v.is_object()) {
                values.Error(at, "expected an object of named properties, got " + DescribeJson(v));
                continue;
            }
            for (const auto& [name, x] : v.items()) {
                if (key == "colors") {
                    Color c;
                    // The colour is stored only when Read returns true, so a bad value leaves no
                    // entry under that name.
                    if (values.Read(*FieldTypeOf<Color>(), &c, x, at.Key(name))) m.colors[name] = c;
                } else {
                    float f = 0.0f;
                    if (values.Read(*FieldTypeOf<float>(), &f, x, at.Key(name))) m.floats[name] = f;
                }
            }
        } else {
            values.Error(at,
                         "unknown material entry \"" + key + "\" (expected kind, shader, colors, floats)");
        }
    }
    // Catches an absent key and an empty string alike.
    if (m.shader.empty()) values.Error(ctx.path, "a material needs a \"shader\"");
}

// {"kind": "AnimatorController", ...} with the rest of the document as AnimatorController::Parse reads it.
void ReadAnimatorController(AnimatorController& controller, const AssetReadContext& ctx) {
    // A copy, because the document is const and the parser is to see it without "kind".
    nlohmann::json body = ctx.doc;
    body.erase("kind");
    try {
        // The assignment replaces the whole object, path included, so the path is saved before and
        // put back after. Assigning into the existing object keeps pointers already taken to it
        // good. If Parse throws, the assignment is never reached.
        const std::string path = controller.Path();
        controller = *AnimatorController::Parse(body.dump(), ctx.path.ToString());
        controller.SetPath(path);
    } catch (const AnimatorError& e) {
        ctx.values.Error(ctx.path, e.what());
    }
}

// {"kind": "AudioClip", "synth": "gunshot pitch=0.9"}: a sound made from a synthesiser descriptor, so
// game sounds need no files.
void ReadAudioClip(AudioClip& clip, const AssetReadContext& ctx) {
    bool made = false;
    for (const auto& [key, v] : ctx.doc.items()) {
        JsonPath at = ctx.path.Key(key);
        if (key == "kind") continue;
        if (key != "synth") {
            ctx.values.Error(at, "unknown audio clip entry \"" + key + "\" (expected kind, synth)");
            continue;
        }
        if (!v.is_string()) {
            ctx.values.Error(at, "expected a synthesiser descriptor string, got " + DescribeJson(v));
            continue;
        }
        std::string error;
        auto made_clip = Synthesize(v.get<std::string>(), error);
        if (!made_clip) {
            // The synthesiser knows nothing of the file, so its message is given the place here.
            ctx.values.Error(at, error);
            continue;
        }
        const std::string path = clip.Path();
        clip = *made_clip;
        clip.SetPath(path);
        clip.name = path;
        made = true;
    }
    // Stays quiet when "synth" is there but bad, as the loop has already reported that.
    if (!made && !ctx.doc.contains("synth")) ctx.values.Error(ctx.path, "an audio clip needs a \"synth\"");
}

}  // namespace

// Called from the registry's constructor, so these kinds come first; one added later under the
// same name takes the place of its entry.
void RegisterBuiltinAssetKinds(AssetKindRegistry& kinds) {
    kinds.AddCustom<Material>(ReadMaterial);
    kinds.AddReflected<Sprite>();
    kinds.AddCustom<AnimatorController>(ReadAnimatorController);
    kinds.AddCustom<AudioClip>(ReadAudioClip);
}

}  // namespace engine
