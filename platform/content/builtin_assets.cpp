#include "platform/content/builtin_assets.hpp"

#include "platform/content/asset_kinds.hpp"
#include "platform/content/json_file.hpp"
#include "platform/content/value_reader.hpp"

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
    if (m.shader.empty()) values.Error(ctx.path, "a material needs a \"shader\"");
}

}  // namespace

void RegisterBuiltinAssetKinds(AssetKindRegistry& kinds) {
    kinds.AddCustom<Material>(ReadMaterial);
    kinds.AddReflected<Sprite>();
}

}  // namespace engine
