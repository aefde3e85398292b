#pragma once
// A curve of keys (time, value, in and out tangents), evaluated by cubic Hermite interpolation between
// neighbouring keys and clamped to the first and last key outside them.
#include <vector>

namespace engine {

struct CurveKey {
    float time = 0.0f;
    float value = 0.0f;
    float inTangent = 0.0f;
    float outTangent = 0.0f;
    constexpr bool operator==(const CurveKey&) const = default;
};

struct AnimationCurve {
    std::vector<CurveKey> keys;

    float Evaluate(float time) const;
    static AnimationCurve Linear(float t0, float v0, float t1, float v1);
    bool operator==(const AnimationCurve&) const = default;
};

}  // namespace engine
