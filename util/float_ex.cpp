#include "util/float_ex.hpp"

#include <cmath>

namespace {
// Banker's rounding, independent of the floating-point environment's rounding mode.
double RoundHalfToEven(double v) {
    if (!std::isfinite(v)) return v;
    double lower = std::floor(v);
    double fraction = v - lower;
    if (fraction < 0.5) return lower;
    if (fraction > 0.5) return lower + 1.0;
    return std::fmod(lower, 2.0) == 0.0 ? lower : lower + 1.0;
}
}  // namespace

bool FloatEx::InRange(float numberToCheck, float bottom, float top) {
    return bottom <= numberToCheck && numberToCheck <= top;
}

float FloatEx::RoundTo(float f, float to) {
    // The quotient is taken in float, as the game always did, and only the rounding is done in double.
    float quotient = f / to;
    return static_cast<float>(RoundHalfToEven(static_cast<double>(quotient))) * to;
}

float FloatEx::Remap(float value, float from1, float to1, float from2, float to2, bool clamp) {
    float result = (value - from1) / (to1 - from1) * (to2 - from2) + from2;
    if (clamp) {
        if (result < from2) {
            result = from2;
        } else if (result > to2) {
            result = to2;
        }
    }
    return result;
}

float FloatEx::Remap01(float value, float from1, float to1) {
    return Remap(value, from1, to1, 0.0f, 1.0f, true);
}

bool FloatEx::Approx(float x, float y, float epsilon) {
    if (x == y) return true;
    float e = (std::fabs(x) + std::fabs(y) + 10.0f) * epsilon;
    float d = x - y;
    return -e < d && d < e;
}
