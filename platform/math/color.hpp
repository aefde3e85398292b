/*
 * A plain value type whose arithmetic works on all four channels, alpha included, and never
 * clamps, so results may leave [0, 1]. Everything is constexpr and returns a new colour.
 */
#pragma once
// RGBA colour of four floats, each normally in [0, 1].
namespace engine {

struct Color {
    // Alpha starts at 1, so a default colour is opaque black, unlike Clear().
    float r = 0.0f, g = 0.0f, b = 0.0f, a = 1.0f;

    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}
    constexpr bool operator==(const Color&) const = default;
    // Scaling fades alpha as well: White() * 0.5f has alpha 0.5. Follow it with WithAlpha to dim a
    // colour but keep it opaque.
    constexpr Color operator*(float s) const { return {r * s, g * s, b * s, a * s}; }
    constexpr Color operator+(Color o) const { return {r + o.r, g + o.g, b + o.b, a + o.a}; }
    constexpr Color operator-(Color o) const { return {r - o.r, g - o.g, b - o.b, a - o.a}; }
    constexpr Color operator*(Color o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
    constexpr Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }

    // A t outside [0, 1] extrapolates: from Black() to White(), 1.5 gives 1.5 in red, green and
    // blue.
    static constexpr Color LerpUnclamped(Color x, Color y, float t) { return x + (y - x) * t; }
    static constexpr Color Lerp(Color x, Color y, float t) {
        // Clamps only t, so 1.5 is treated as 1 and gives y; channels of x or y that are out of
        // range stay so.
        return LerpUnclamped(x, y, t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t));
    }
    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    static constexpr Color Clear() { return {0, 0, 0, 0}; }
    static constexpr Color Red() { return {1, 0, 0, 1}; }
    static constexpr Color Green() { return {0, 1, 0, 1}; }
    static constexpr Color Blue() { return {0, 0, 1, 1}; }
    static constexpr Color Yellow() { return {1, 0.92f, 0.016f, 1}; }
};

}  // namespace engine
