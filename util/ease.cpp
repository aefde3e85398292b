/*
 * Evaluates each curve in closed form. The InOut variants join a half-height In to a half-height
 * Out at k = 0.5, usually by doubling k into j and shifting it into u; Sinusoidal gets both halves
 * from one cosine. The elastic curves share one sine helper, and the bounce curves are built from
 * one parabola, with In and InOut calling Out.
 */
#include "util/ease.hpp"

#include <cmath>

#include "platform/math/scalar.hpp"

namespace EaseTween {

namespace {
// The single-precision constants the curves were tuned with.
constexpr float kPi = 3.1415927f;
constexpr float kTwoPi = 6.2831855f;
constexpr float kElasticPeriod = 0.4f;
constexpr float kElasticShift = 0.1f;

// Transcendentals are evaluated in double and rounded once to float, so results do not depend on the
// quality of the C library's float variants.
float Sin(float x) {
    return static_cast<float>(std::sin(static_cast<double>(x)));
}
float Cos(float x) {
    return static_cast<float>(std::cos(static_cast<double>(x)));
}
float Pow(float b, float e) {
    return static_cast<float>(std::pow(static_cast<double>(b), static_cast<double>(e)));
}

// The shift is a quarter period, so the sine is -1 at x = 0; that makes Out start at 1 - 1 = 0 and
// In end at 1.
float ElasticSine(float x) {
    return Sin((x - kElasticShift) * kTwoPi / kElasticPeriod);
}

// Bounce arcs: breakpoints at 1, 2 and 2.5 over 2.75, each later arc centred between two of them.
constexpr float kBounceFactor = 7.5625f;
// The factor is 2.75 squared, so the first arc reaches 1 at this break.
constexpr float kBounceBreak1 = 1.0f / 2.75f;
constexpr float kBounceBreak2 = 2.0f / 2.75f;
constexpr float kBounceBreak3 = 2.5f / 2.75f;
constexpr float kBounceCentre2 = 1.5f / 2.75f;
constexpr float kBounceCentre3 = 2.25f / 2.75f;
constexpr float kBounceCentre4 = 2.625f / 2.75f;

float Arc(float v, float top) {
    return kBounceFactor * v * v + top;
}
}  // namespace

float Ease::Linear(float k) {
    return k;
}

float Ease::Quadratic::In(float k) {
    return k * k;
}
float Ease::Quadratic::Out(float k) {
    return k * (2.0f - k);
}
float Ease::Quadratic::InOut(float k) {
    float j = k * 2.0f;
    if (j < 1.0f) return 0.5f * j * j;
    return -0.5f * ((j - 1.0f) * (j - 3.0f) - 1.0f);
}

float Ease::Cubic::In(float k) {
    return k * k * k;
}
float Ease::Cubic::Out(float k) {
    // u runs from -1 to 0, which mirrors In about the centre: k = 0.5 gives -0.125 + 1 = 0.875.
    float u = k - 1.0f;
    return u * u * u + 1.0f;
}
float Ease::Cubic::InOut(float k) {
    float j = k * 2.0f;
    if (j < 1.0f) return 0.5f * j * j * j;
    float u = j - 2.0f;
    return 0.5f * (u * u * u + 2.0f);
}

float Ease::Quartic::In(float k) {
    return k * k * k * k;
}
float Ease::Quartic::Out(float k) {
    float u = k - 1.0f;
    // An even power loses the sign of u, so it is subtracted here where Cubic adds: k = 0.5 gives
    // 1 - 0.0625 = 0.9375.
    return 1.0f - u * u * u * u;
}
float Ease::Quartic::InOut(float k) {
    float j = k * 2.0f;
    if (j < 1.0f) return 0.5f * j * j * j * j;
    float u = j - 2.0f;
    return -0.5f * (u * u * u * u - 2.0f);
}

float Ease::Quintic::In(float k) {
    return k * k * k * k * k;
}
float Ease::Quintic::Out(float k) {
    float u = k - 1.0f;
    return u * u * u * u * u + 1.0f;
}
float Ease::Quintic::InOut(float k) {
    float j = k * 2.0f;
    if (j < 1.0f) return 0.5f * j * j * j * j * j;
    float u = j - 2.0f;
    return 0.5f * (u * u * u * u * u + 2.0f);
}

float Ease::Sinusoidal::In(float k) {
    return 1.0f - Cos(k * kPi / 2.0f);
}
float Ease::Sinusoidal::Out(float k) {
    return Sin(k * kPi / 2.0f);
}
float Ease::Sinusoidal::InOut(float k) {
    return 0.5f * (1.0f - Cos(kPi * k));
}

float Ease::Exponential::In(float k) {
    // At k = 0 the power is 1 / 1024, not 0, so the start is pinned.
    return engine::Approximately(k, 0.0f) ? 0.0f : Pow(1024.0f, k - 1.0f);
}
float Ease::Exponential::Out(float k) {
    return engine::Approximately(k, 1.0f) ? 1.0f : 1.0f - Pow(2.0f, -10.0f * k);
}
float Ease::Exponential::InOut(float k) {
    // Holds all input beyond either end, while In and Out each pin one end only.
    if (k <= 0.0f) return 0.0f;
    if (k >= 1.0f) return 1.0f;
    float j = k * 2.0f;
    float u = j - 1.0f;
    if (j < 1.0f) return 0.5f * Pow(1024.0f, u);
    return 0.5f * (2.0f - Pow(2.0f, -10.0f * u));
}

float Ease::Circular::In(float k) {
    return 1.0f - std::sqrt(1.0f - k * k);
}
float Ease::Circular::Out(float k) {
    float u = k - 1.0f;
    return std::sqrt(1.0f - u * u);
}
float Ease::Circular::InOut(float k) {
    float j = k * 2.0f;
    if (j < 1.0f) return -0.5f * (std::sqrt(1.0f - j * j) - 1.0f);
    float u = j - 2.0f;
    return 0.5f * (std::sqrt(1.0f - u * u) + 1.0f);
}

float Ease::Elastic::In(float k) {
    if (k <= 0.0f) return 0.0f;
    if (k >= 1.0f) return 1.0f;
    float u = k - 1.0f;
    return -Pow(2.0f, 10.0f * u) * ElasticSine(u);
}
float Ease::Elastic::Out(float k) {
    if (k <= 0.0f) return 0.0f;
    if (k >= 1.0f) return 1.0f;
    return Pow(2.0f, -10.0f * k) * ElasticSine(k) + 1.0f;
}
float Ease::Elastic::InOut(float k) {
    float j = k * 2.0f;
    float u = j - 1.0f;
    if (j < 1.0f) return -0.5f * Pow(2.0f, 10.0f * u) * ElasticSine(u);
    return 0.5f * Pow(2.0f, -10.0f * u) * ElasticSine(u) + 1.0f;
}

float Ease::Back::In(float k) {
    // Negative while k is below s / (s + 1), about 0.63, which is the pull back.
    return k * k * ((s + 1.0f) * k - s);
}
float Ease::Back::Out(float k) {
    float u = k - 1.0f;
    return u * u * ((s + 1.0f) * u + s) + 1.0f;
}
float Ease::Back::InOut(float k) {
    float j = k * 2.0f;
    // Each half is drawn at half height; the larger s2 makes up for that and keeps the dip near 10
    // %.
    if (j < 1.0f) return 0.5f * (j * j * ((s2 + 1.0f) * j - s2));
    float u = j - 2.0f;
    return 0.5f * (u * u * ((s2 + 1.0f) * u + s2) + 2.0f);
}

float Ease::Bounce::In(float k) {
    // Out turned backwards and upside down, so the small bounces come first.
    return 1.0f - Out(1.0f - k);
}
float Ease::Bounce::Out(float k) {
    // Neighbouring arcs meet at 1. At k = 1 the last one adds 0.015625 to 0.984375 and ends on 1.
    if (k < kBounceBreak1) return kBounceFactor * k * k;
    if (k < kBounceBreak2) return Arc(k - kBounceCentre2, 0.75f);
    if (k < kBounceBreak3) return Arc(k - kBounceCentre3, 0.9375f);
    return Arc(k - kBounceCentre4, 0.984375f);
}
float Ease::Bounce::InOut(float k) {
    if (k < 0.5f) return (1.0f - Out(1.0f - k * 2.0f)) * 0.5f;
    return Out(k * 2.0f - 1.0f) * 0.5f + 0.5f;
}
float Ease::Bounce::OutHammer(float k) {
    if (k < kBounceBreak1) return kBounceFactor * k * k;
    return Arc(k - kBounceCentre4, 0.884375f);
}

}  // namespace EaseTween
