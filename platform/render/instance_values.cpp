/*
 * Sorts material properties into four that may vary per instance and the rest, which must match
 * for two materials to share a batch. IsInstanceValue draws that line for the comparison, which
 * skips the same four names that ResolveInstanceValues reads. Each value is looked up in the
 * material, then in the globals if given, then falls back to a constant.
 */
#include "platform/render/instance_values.hpp"

#include "platform/render/material.hpp"
#include "platform/render/shader_globals.hpp"
#include "platform/render/shader_info.hpp"

namespace engine {

namespace {

constexpr std::string_view kColor = "_Color";
constexpr std::string_view kOverlay = "_Color2";
constexpr std::string_view kRimColor = "_OutlineColor";
constexpr std::string_view kRimPower = "_OutlinePower";

Color ColorOf(const Material& m, const ShaderGlobals* globals, std::string_view name, Color fallback) {
    if (auto it = m.colors.find(name); it != m.colors.end()) return it->second;
    if (globals && globals->Count() > 0)
        if (const ShaderGlobals::Value* g = globals->Find(name)) return {(*g)[0], (*g)[1], (*g)[2], (*g)[3]};
    return fallback;
}

float FloatOf(const Material& m, const ShaderGlobals* globals, std::string_view name) {
    if (auto it = m.floats.find(name); it != m.floats.end()) return it->second;
    if (globals && globals->Count() > 0)
        if (const ShaderGlobals::Value* g = globals->Find(name)) return (*g)[0];
    return 0.0f;
}

// Equal maps once the per-instance keys are skipped on both sides.
template <class Map>
bool SameBeyondInstanceValues(const Map& a, const Map& b) {
    // Walking in step relies on both maps iterating in the same key order.
    auto x = a.begin(), y = b.begin();
    for (;;) {
        while (x != a.end() && IsInstanceValue(x->first)) ++x;
        while (y != b.end() && IsInstanceValue(y->first)) ++y;
        // Both sides must run out together: {_Color, _Gloss=1} matches {_Gloss=1}, but not an
        // empty map, since _Gloss is left over.
        if (x == a.end() || y == b.end()) return x == a.end() && y == b.end();
        if (x->first != y->first || !(x->second == y->second)) return false;
        ++x;
        ++y;
    }
}

}  // namespace

bool IsInstanceValue(std::string_view property) {
    return property == kColor || property == kOverlay || property == kRimColor || property == kRimPower;
}

InstanceValues ResolveInstanceValues(const Material& material, const ShaderGlobals* globals) {
    InstanceValues v;
    v.color = ColorOf(material, globals, kColor, Color::White());
    v.overlay = ColorOf(material, globals, kOverlay, {1, 1, 1, 0});
    v.rim = ColorOf(material, globals, kRimColor, Color::White());
    // Replaces the alpha that came with _OutlineColor; with no power set anywhere it becomes 0.
    v.rim.a = FloatOf(material, globals, kRimPower);
    return v;
}

// Names FindShader doesn't know both give null, so the null test stops two different unknown names
// from counting as one shader.
bool DrawsLikeBase(const Material& copy, const Material& base) {
    // Two names of one built-in shader ("" is "Standard") draw alike.
    const bool sameShader =
        copy.shader == base.shader ||
        (FindShader(copy.shader) != nullptr && FindShader(copy.shader) == FindShader(base.shader));
    return sameShader && copy.mainTexture == base.mainTexture &&
           SameBeyondInstanceValues(copy.colors, base.colors) &&
           SameBeyondInstanceValues(copy.floats, base.floats);
}

}  // namespace engine
