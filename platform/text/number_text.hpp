#pragma once
// Numbers as text, printed exactly as the game's .NET runtime (mono) prints them, so that log lines,
// event values and save stamps read the same as the reference build's.
//
// Mono prints float.ToString() with 7 and double.ToString() with 15 significant digits ("G7"/"G15",
// rounding half away from zero), not the shortest round-trip form that .NET Core 3.0 introduced: 1/3f
// is "0.3333333" and 123456789f is "1.234568E+08". We follow mono, which is what this game runs on.
// Every form is culture-invariant: "." for decimals, "," between groups of three.
#include <cstdint>
#include <string>

namespace engine::text {

// "-8584866275964775808": ASCII digits, a leading "-" for negative values.
std::string DecimalText(std::int64_t value);

// float.ToString(): 7 significant digits, trailing zeros dropped, exponent form ("1E+07", "1.5E-05")
// when the exponent is -5 or below, or 7 or above; "NaN", "Infinity", "-Infinity"; negative zero is "0".
std::string SingleText(float value);

// double.ToString(): the same with 15 significant digits ("0.333333333333333", "1E+15").
std::string DoubleText(double value);

// ToString("N0", invariant): whole number with group separators ("1,234,567", "-999").
std::string GroupedText(std::int64_t value);
// The same for a double: rounded half away from zero after taking 15 significant digits, as mono does
// (so 0.49999999999999994 prints "1"); a value that rounds to zero prints "0" without a sign.
std::string GroupedText(double value);

}  // namespace engine::text
