/*
 * Holds the GLSL for meshes and the interface and puts together the text of one program at a time.
 * One vertex and one fragment body serve every mesh variant: BuildShaderSource turns the variant
 * and the shader's ShaderInfo into #define lines, and the preprocessor drops the steps that are
 * not defined. Both stages get the same defines, since the values passed between them exist, or
 * are flat, only under some of them. Attribute locations here must match the Attribute enum that
 * the renderer binds by.
 */
#include "platform/render/detail/shader_sources.hpp"

#include "platform/render/shader_info.hpp"

namespace engine::gl {

namespace {

// Takes a vertex through bones, instance matrix, grass bend and camera, in that order, so the bend
// works on world positions. For grass, with _Radius 2, a blade 0.5 away has reach 1 - 0.5 / 2 =
// 0.75; a zero radius gives reach 0 instead of a division by zero, and a blade right at the centre
// gets no sideways direction. FACETED works out the light here and passes it flat, in place of the
// normal.
constexpr std::string_view kMeshVertex = R"(
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec2 a_uv;
layout(location = 3) in vec4 a_color;
layout(location = 4) in mat4 a_model;
// The instance's own colour, overlay and rim (colour and power): per instance in a batch, constant for
// world-space geometry.
layout(location = 10) in vec4 a_tint;
layout(location = 11) in vec4 a_overlay;
layout(location = 12) in vec4 a_rim;
#ifdef SKINNED
layout(location = 8) in vec4 a_boneIndex;
layout(location = 9) in vec4 a_boneWeight;
uniform mat4 u_Bones[64];
#endif
uniform mat4 u_ViewProj;
#ifdef GRASS
uniform vec4 _Position0;
uniform float _Radius;
uniform float _YOffset;
uniform float _MaxWidth;
uniform float _BendPower;
#endif
#ifdef FACETED
uniform vec3 u_LightDir;
uniform vec4 u_LightColor;
uniform vec4 u_Ambient;
flat out vec3 v_light;
#else
out vec3 v_normal;
#endif
out vec2 v_uv;
#ifdef FLAT_COLOURS
flat out vec4 v_color;
#else
out vec4 v_color;
#endif
#ifdef RIM
out vec3 v_world;
#endif
flat out vec4 v_tint;
#ifdef LIT
flat out vec4 v_overlay;
flat out vec4 v_rim;
#endif
void main() {
    v_tint = a_tint;
#ifdef LIT
    v_overlay = a_overlay;
    v_rim = a_rim;
#endif
    vec4 p = vec4(a_position, 1.0);
    vec3 n = a_normal;
#ifdef SKINNED
    mat4 skin = u_Bones[int(a_boneIndex.x)] * a_boneWeight.x + u_Bones[int(a_boneIndex.y)] * a_boneWeight.y +
                u_Bones[int(a_boneIndex.z)] * a_boneWeight.z + u_Bones[int(a_boneIndex.w)] * a_boneWeight.w;
    p = skin * p;
    n = mat3(skin) * n;
#endif
    vec4 world = a_model * p;
#ifdef GRASS
    // Blades near the bend centre lean away from it, more towards their tips.
    vec2 away = world.xz - _Position0.xz;
    float dist = length(away);
    float reach = _Radius > 0.0 ? clamp(1.0 - dist / _Radius, 0.0, 1.0) : 0.0;
    float tip = clamp(a_position.y, 0.0, 1.0);
    vec2 dir = dist > 1e-4 ? away / dist : vec2(0.0);
    world.xz += dir * reach * _BendPower * tip * _MaxWidth;
    world.y += _YOffset * reach * tip;
#endif
#ifdef RIM
    v_world = world.xyz;
#endif
#ifdef FACETED
    v_light = u_Ambient.rgb + u_LightColor.rgb * max(dot(normalize(mat3(a_model) * n), -u_LightDir), 0.0);
#else
    v_normal = mat3(a_model) * n;
#endif
    v_uv = a_uv;
    v_color = a_color;
    gl_Position = u_ViewProj * world;
}
)";

// Multiplies texture, instance tint and vertex colour, then for lit shaders applies light, overlay
// and rim in that order, so the rim still shows over a full overlay. The rim grows with the cube
// of the turn away from the eye: a dot product of 0.5 gives 0.5 * 0.5 * 0.5 = 0.125 of the rim
// power. The rim uses n, which exists only without FACETED, so the two must not be defined
// together.
constexpr std::string_view kMeshFragment = R"(
precision mediump float;
#ifdef FACETED
flat in vec3 v_light;
#else
in vec3 v_normal;
#endif
in vec2 v_uv;
#ifdef FLAT_COLOURS
flat in vec4 v_color;
#else
in vec4 v_color;
#endif
#ifdef RIM
in vec3 v_world;
#endif
flat in vec4 v_tint;
#ifdef TEXTURED
uniform sampler2D _MainTex;
#endif
#ifdef LIT
flat in vec4 v_overlay;
flat in vec4 v_rim;
#ifndef FACETED
uniform vec3 u_LightDir;
uniform vec4 u_LightColor;
uniform vec4 u_Ambient;
#endif
uniform vec3 u_Eye;
#endif
out vec4 o_color;
void main() {
#ifdef ERROR
    o_color = vec4(1.0, 0.0, 1.0, 1.0);
#else
#ifdef TEXTURED
    vec4 base = texture(_MainTex, v_uv) * v_tint * v_color;
#else
    vec4 base = v_tint * v_color;
#endif
#ifdef LIT
#ifdef FACETED
    vec3 rgb = base.rgb * v_light;
#else
    vec3 n = normalize(v_normal);
    float diffuse = max(dot(n, -u_LightDir), 0.0);
    vec3 rgb = base.rgb * (u_Ambient.rgb + u_LightColor.rgb * diffuse);
#endif
    // The overlay colour's alpha says how much of it covers the surface (the hit flash).
    rgb = mix(rgb, v_overlay.rgb, v_overlay.a);
#ifdef RIM
    float rim = 1.0 - max(dot(n, normalize(u_Eye - v_world)), 0.0);
    rgb += v_rim.rgb * (rim * rim * rim) * v_rim.a;
#endif
    o_color = vec4(rgb, base.a);
#else
    o_color = base;
#endif
#endif
}
)";

// Positions are in pixels with y up from the bottom left. On a 1280 by 720 screen, (320, 540)
// becomes (0.25, 0.75) and then (-0.5, 0.5) in clip space.
constexpr std::string_view kUiVertex = R"(
layout(location = 0) in vec2 a_position;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_color;
uniform vec2 u_ScreenSize;
out vec2 v_uv;
out vec4 v_color;
void main() {
    v_uv = a_uv;
    v_color = a_color;
    gl_Position = vec4(a_position / u_ScreenSize * 2.0 - 1.0, 0.0, 1.0);
}
)";

constexpr std::string_view kUiFragment = R"(
precision mediump float;
in vec2 v_uv;
in vec4 v_color;
uniform sampler2D u_Texture;
out vec4 o_color;
void main() { o_color = texture(u_Texture, v_uv) * v_color; }
)";

// The version directive has to be the very first line of a GLSL ES 3.00 source, and the defines
// must come before the body that tests them.
std::string Compose(std::string_view defines, std::string_view body) {
    std::string s = "#version 300 es\n";
    s += defines;
    s += body;
    return s;
}

}  // namespace

// An unknown name still gives a complete source: ERROR makes the fragment stage write plain
// magenta. Rim and faceted are dropped for shaders that are not lit, whatever the variant asks
// for.
ShaderSource BuildShaderSource(std::string_view shaderName, ShaderVariant variant) {
    const ShaderInfo* info = FindShader(shaderName);
    std::string defines;
    if (variant.skinned) defines += "#define SKINNED\n";
    if (variant.textured) defines += "#define TEXTURED\n";
    if (variant.flatColours) defines += "#define FLAT_COLOURS\n";
    if (!info) {
        defines += "#define ERROR\n";
    } else {
        if (info->lit) defines += "#define LIT\n";
        if (info->lit && variant.rim) defines += "#define RIM\n";
        // The rim light needs each pixel's normal, so a faceted mesh with one is lit per pixel.
        if (info->lit && variant.faceted && !variant.rim) defines += "#define FACETED\n";
        // Only the vertex body tests GRASS, and the fragment stage ignores it.
        if (info->name == "Grass") defines += "#define GRASS\n";
    }
    return {Compose(defines, kMeshVertex), Compose(defines, kMeshFragment)};
}

ShaderSource UiShaderSource() {
    return {Compose("", kUiVertex), Compose("", kUiFragment)};
}

}  // namespace engine::gl
