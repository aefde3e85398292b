#pragma once
// Helpers on 32-bit floats: range tests, rounding to a step, linear remapping and a scaled approximate
// comparison. Pure functions.
class FloatEx {
public:
    FloatEx() = delete;

    // Declared for completeness; nothing in the game reads it.
    static constexpr float Epsilon = 0.0001f;

    // bottom <= numberToCheck <= top.
    static bool InRange(float numberToCheck, float bottom, float top);
    // The nearest multiple of `to`; a quotient exactly halfway goes to the even multiple (2.5 -> 2).
    static float RoundTo(float f, float to);
    // Maps [from1, to1] onto [from2, to2] linearly. With clamp the result is pulled up to from2 first and
    // only otherwise down to to2, so a reversed target range always yields from2 or the value below it.
    static float Remap(float value, float from1, float to1, float from2, float to2, bool clamp);
    static float Remap01(float value, float from1, float to1);
    // Equal, or within (|x| + |y| + 10) * epsilon: relative for large numbers, absolute near zero.
    static bool Approx(float x, float y, float epsilon);
};
