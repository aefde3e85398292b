/*
 * Samples keyed curves and builds straight two-key ones.
 */
#include "platform/reflect/animation_curve.hpp"

namespace engine {

float AnimationCurve::Evaluate(float time) const {
    if (keys.empty()) return 0.0f;
    if (time <= keys.front().time) return keys.front().value;
    if (time >= keys.back().time) return keys.back().value;
    // Keys must be in ascending time. Where keys share a time, the first ends the segment, so the
    // value steps just after it.
    size_t i = 1;
    while (i < keys.size() && keys[i].time < time) ++i;
    const CurveKey& a = keys[i - 1];
    const CurveKey& b = keys[i];
    float dt = b.time - a.time;
    if (dt <= 0.0f) return b.value;
    float t = (time - a.time) / dt;
    float t2 = t * t, t3 = t2 * t;
    float h00 = 2 * t3 - 3 * t2 + 1, h10 = t3 - 2 * t2 + t, h01 = -2 * t3 + 3 * t2, h11 = t3 - t2;
    // Tangents are slopes per unit of time, so dt scales them to t's 0 to 1 range: Linear(0, 0, 2,
    // 10) at time 1 gives 1.25 + 5 - 1.25 = 5.
    return h00 * a.value + h10 * dt * a.outTangent + h01 * b.value + h11 * dt * b.inTangent;
}

AnimationCurve AnimationCurve::Linear(float t0, float v0, float t1, float v1) {
    // Equal times get slope 0 and make a step: v0 up to t0, v1 after it.
    float slope = t1 != t0 ? (v1 - v0) / (t1 - t0) : 0.0f;
    return AnimationCurve{{{t0, v0, 0.0f, slope}, {t1, v1, slope, 0.0f}}};
}

}  // namespace engine
