/*
 * Compares the easing curves with worked values, passing each curve as a plain function pointer so
 * that one loop can run a whole table. The first test checks the two ends of the curves, and the
 * later ones take a family at a time: inner samples, snapping at the ends, overshoot, joins
 * between arcs and inputs outside 0 to 1. The tests share the row types and the sampling helper
 * but no state, so their order does not matter. The expected numbers are literals or short sums,
 * which keeps them independent of the code under test.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "util/ease.hpp"

using EaseTween::Ease;

namespace {
using Fn = float (*)(float);

struct Named {
    const char* name;
    Fn fn;
};

// One point on a curve: at input k the function must give the expected value. The name serves the
// failure message, since a function pointer would print as nothing useful.
struct Sample {
    const char* name;
    Fn fn;
    float k;
    float expected;
};

// The caller picks the tolerance for the whole table, so rows that need a tighter one belong in a
// separate call.
void ExpectSamples(std::initializer_list<Sample> rows, float tolerance) {
    for (const Sample& r : rows) EXPECT_NEAR(r.fn(r.k), r.expected, tolerance) << r.name << "(" << r.k << ")";
}
}  // namespace

TEST(Ease, EveryCurveStartsAtZeroAndEndsAtOne) {
    // Elastic.InOut and Bounce.OutHammer are left out of this table because they would fail it;
    // their ends are checked after the loop.
    const Named curves[] = {
        {"Linear", Ease::Linear},
        {"Quadratic.In", Ease::Quadratic::In},
        {"Quadratic.Out", Ease::Quadratic::Out},
        {"Quadratic.InOut", Ease::Quadratic::InOut},
        {"Cubic.In", Ease::Cubic::In},
        {"Cubic.Out", Ease::Cubic::Out},
        {"Cubic.InOut", Ease::Cubic::InOut},
        {"Quartic.In", Ease::Quartic::In},
        {"Quartic.Out", Ease::Quartic::Out},
        {"Quartic.InOut", Ease::Quartic::InOut},
        {"Quintic.In", Ease::Quintic::In},
        {"Quintic.Out", Ease::Quintic::Out},
        {"Quintic.InOut", Ease::Quintic::InOut},
        {"Sinusoidal.In", Ease::Sinusoidal::In},
        {"Sinusoidal.Out", Ease::Sinusoidal::Out},
        {"Sinusoidal.InOut", Ease::Sinusoidal::InOut},
        {"Exponential.In", Ease::Exponential::In},
        {"Exponential.Out", Ease::Exponential::Out},
        {"Exponential.InOut", Ease::Exponential::InOut},
        {"Circular.In", Ease::Circular::In},
        {"Circular.Out", Ease::Circular::Out},
        {"Circular.InOut", Ease::Circular::InOut},
        {"Elastic.In", Ease::Elastic::In},
        {"Elastic.Out", Ease::Elastic::Out},
        {"Back.In", Ease::Back::In},
        {"Back.Out", Ease::Back::Out},
        {"Back.InOut", Ease::Back::InOut},
        {"Bounce.In", Ease::Bounce::In},
        {"Bounce.Out", Ease::Bounce::Out},
        {"Bounce.InOut", Ease::Bounce::InOut},
    };
    for (const Named& c : curves) {
        EXPECT_NEAR(c.fn(0.0f), 0.0f, 1e-6f) << c.name;
        EXPECT_NEAR(c.fn(1.0f), 1.0f, 1e-6f) << c.name;
    }
    // The two curves that do not land on (0, 0) and (1, 1).
    EXPECT_NEAR(Ease::Elastic::InOut(0.0f), -0.00048828f, 1e-7f);
    // The miss is the same size at both ends, 2^-11 or about 0.00048828: below 0 at the start and
    // above 1 at the finish.
    EXPECT_NEAR(Ease::Elastic::InOut(1.0f), 1.00048828f, 1e-6f);
    EXPECT_NEAR(Ease::Bounce::OutHammer(0.0f), 0.0f, 1e-6f);
    // The last arc gives 7.5625 * (1 - 0.95454544)^2 + 0.884375, which is 0.015625 + 0.884375 =
    // 0.9.
    EXPECT_NEAR(Ease::Bounce::OutHammer(1.0f), 0.9f, 1e-6f);
}

TEST(Ease, PolynomialAndTrigonometricValues) {
    // The power curves can be worked by hand. In is k^n, so Quartic.In(0.5) is 0.0625, and Out
    // mirrors it as 1 - (1 - k)^n. InOut runs In at double speed and half height, then the mirror
    // image: Quartic.InOut(0.25) is 0.0625 / 2 = 0.03125, and at 0.75 it is 1 - 0.03125 = 0.96875.
    // Circular.In(0.5) is 1 - sqrt(1 - 0.25), about 0.134.
    ExpectSamples(
        {
            {"Quadratic.In", Ease::Quadratic::In, 0.5f, 0.25f},
            {"Quadratic.Out", Ease::Quadratic::Out, 0.5f, 0.75f},
            {"Quadratic.InOut", Ease::Quadratic::InOut, 0.25f, 0.125f},
            {"Quadratic.InOut", Ease::Quadratic::InOut, 0.75f, 0.875f},
            {"Cubic.Out", Ease::Cubic::Out, 0.5f, 0.875f},
            {"Cubic.InOut", Ease::Cubic::InOut, 0.25f, 0.0625f},
            {"Cubic.InOut", Ease::Cubic::InOut, 0.75f, 0.9375f},
            {"Quartic.In", Ease::Quartic::In, 0.5f, 0.0625f},
            {"Quartic.Out", Ease::Quartic::Out, 0.5f, 0.9375f},
            {"Quartic.InOut", Ease::Quartic::InOut, 0.25f, 0.03125f},
            {"Quartic.InOut", Ease::Quartic::InOut, 0.75f, 0.96875f},
            {"Quintic.In", Ease::Quintic::In, 0.5f, 0.03125f},
            {"Quintic.Out", Ease::Quintic::Out, 0.5f, 0.96875f},
            {"Quintic.InOut", Ease::Quintic::InOut, 0.75f, 0.984375f},
            {"Sinusoidal.In", Ease::Sinusoidal::In, 0.5f, 0.29289322f},
            {"Sinusoidal.Out", Ease::Sinusoidal::Out, 0.5f, 0.70710678f},
            {"Sinusoidal.InOut", Ease::Sinusoidal::InOut, 0.5f, 0.5f},
            {"Sinusoidal.InOut", Ease::Sinusoidal::InOut, 0.25f, 0.14644661f},
            {"Circular.In", Ease::Circular::In, 0.5f, 0.13397460f},
            {"Circular.Out", Ease::Circular::Out, 0.5f, 0.86602540f},
            {"Circular.InOut", Ease::Circular::InOut, 0.25f, 0.06698730f},
            {"Circular.InOut", Ease::Circular::InOut, 0.75f, 0.93301270f},
            {"Elastic.In", Ease::Elastic::In, 0.25f, 0.00390625f},
            {"Elastic.Out", Ease::Elastic::Out, 0.75f, 0.99609375f},
            // Nothing is clamped outside [0, 1] unless the curve says so.
            {"Linear", Ease::Linear, -1.0f, -1.0f},
            {"Quadratic.In", Ease::Quadratic::In, 2.0f, 4.0f},
        },
        1e-6f);
}

TEST(Ease, ExponentialEndsAreTestedWithTheEngineTolerance) {
    // In follows 1024^(k - 1), so 0.5 gives 1/32 = 0.03125, and InOut at 0.25 gives half of that.
    // The tolerance is ten times tighter than for the other families. The last two rows show InOut
    // holding 0 and 1 outside the range instead of growing on.
    ExpectSamples(
        {
            {"Exponential.In", Ease::Exponential::In, 0.5f, 0.03125f},
            {"Exponential.Out", Ease::Exponential::Out, 0.5f, 0.96875f},
            {"Exponential.InOut", Ease::Exponential::InOut, 0.25f, 0.015625f},
            {"Exponential.InOut", Ease::Exponential::InOut, 0.5f, 0.5f},
            {"Exponential.InOut", Ease::Exponential::InOut, 0.75f, 0.984375f},
            // Only an exact zero is the start: a hair past it is already 1024^-1.
            {"Exponential.In", Ease::Exponential::In, 1e-7f, 0.00097656f},
            {"Exponential.Out", Ease::Exponential::Out, 0.999f, 0.99901664f},
            {"Exponential.InOut", Ease::Exponential::InOut, -1.0f, 0.0f},
            {"Exponential.InOut", Ease::Exponential::InOut, 2.0f, 1.0f},
        },
        1e-7f);
    EXPECT_EQ(Ease::Exponential::In(0.0f), 0.0f);
    // The smallest positive float still counts as the start, although 1e-7 in the table above does
    // not. The window around zero is therefore far narrower than the one around one.
    EXPECT_EQ(Ease::Exponential::In(std::numeric_limits<float>::denorm_min()), 0.0f);
    // Within about 1e-6 of the end Out snaps to exactly 1.
    EXPECT_EQ(Ease::Exponential::Out(1.0f - 1e-7f), 1.0f);
    // Just outside the window the curve is back at about 1 - 1/1024 = 0.99902, so the snap to 1 is
    // a visible step and not a rounding effect.
    EXPECT_LT(Ease::Exponential::Out(1.0f - 1e-5f), 1.0f);
}

TEST(Ease, BackOvershootsByAboutTenPercent) {
    // InOut needs a constant of its own, and it has to stay tied to s by this factor for the
    // overshoot checks below to hold.
    EXPECT_FLOAT_EQ(Ease::Back::s2, Ease::Back::s * 1.525f);
    // Each start value lies on the losing side of what its curve reaches, so the first samples
    // replace it.
    float maxOut = -1.0f, argMax = 0.0f, minIn = 1.0f, argMin = 0.0f, minInOut = 1.0f, maxInOut = 0.0f;
    // Steps of 0.001 are ten times finer than the tolerance on the turning points, so the sampling
    // itself cannot fail those checks.
    for (int i = 0; i <= 1000; ++i) {
        float k = static_cast<float>(i) / 1000.0f;
        if (float v = Ease::Back::Out(k); v > maxOut) maxOut = v, argMax = k;
        if (float v = Ease::Back::In(k); v < minIn) minIn = v, argMin = k;
        minInOut = std::fmin(minInOut, Ease::Back::InOut(k));
        maxInOut = std::fmax(maxInOut, Ease::Back::InOut(k));
    }
    EXPECT_NEAR(maxOut, 1.1f, 0.001f);
    EXPECT_NEAR(argMax, 0.58f, 0.01f);
    EXPECT_NEAR(minIn, -0.1f, 0.001f);
    // The turning points 0.42 and 0.58 add up to 1 because Out is In turned about the centre. The
    // samples at 0.5 show it too: -0.0876975 and 1.0876975 also add up to 1.
    EXPECT_NEAR(argMin, 0.42f, 0.01f);
    // InOut's larger constant gives the same ~10 % overshoot at both ends despite its halved time.
    EXPECT_NEAR(minInOut, -0.1f, 0.001f);
    EXPECT_NEAR(maxInOut, 1.1f, 0.001f);
    ExpectSamples({{"Back.In", Ease::Back::In, 0.5f, -0.0876975f},
                   {"Back.Out", Ease::Back::Out, 0.5f, 1.0876975f},
                   {"Back.InOut", Ease::Back::InOut, 0.25f, -0.0996818f}},
                  1e-6f);
}

TEST(Ease, BounceArcsMeetAtEveryBreakpoint) {
    // Each arc ends at 1 exactly where the next one starts at 1.
    for (float b : {1.0f / 2.75f, 2.0f / 2.75f, 2.5f / 2.75f}) {
        // The next float towards zero falls in the earlier arc and b itself in the later one, so a
        // wrong constant in either arc shows up as a gap on its own side.
        EXPECT_NEAR(Ease::Bounce::Out(std::nextafter(b, 0.0f)), 1.0f, 1e-5f) << "just before " << b;
        EXPECT_NEAR(Ease::Bounce::Out(b), 1.0f, 1e-5f) << "at " << b;
    }
    // The first row is 7.5625 * 0.2^2 = 0.3025. The inputs 0.8181818 and 0.95454544 are the
    // middles of the last two arcs, where the curve is lowest. In(0.5) is 1 - 0.765625 = 0.234375,
    // and InOut(0.25) is half of that.
    ExpectSamples(
        {
            {"Bounce.Out", Ease::Bounce::Out, 0.2f, 0.3025f},
            {"Bounce.Out", Ease::Bounce::Out, 0.5f, 0.765625f},
            {"Bounce.Out", Ease::Bounce::Out, 0.8181818f, 0.9375f},
            {"Bounce.Out", Ease::Bounce::Out, 0.95454544f, 0.984375f},
            {"Bounce.In", Ease::Bounce::In, 0.5f, 0.234375f},
            {"Bounce.InOut", Ease::Bounce::InOut, 0.25f, 0.1171875f},
            {"Bounce.InOut", Ease::Bounce::InOut, 0.5f, 0.5f},
            {"Bounce.InOut", Ease::Bounce::InOut, 0.75f, 0.8828125f},
        },
        1e-6f);
}

TEST(Ease, OutHammerJumpsPastTheFirstArcAndEndsLow) {
    const float b = 1.0f / 2.75f;
    EXPECT_NEAR(Ease::Bounce::OutHammer(std::nextafter(b, 0.0f)), 1.0f, 1e-5f);
    // From b onwards the final arc applies, far from its own centre: 7.5625 * (0.363636 -
    // 0.954545)^2 + 0.884375 = 2.640625 + 0.884375 = 3.525. The value leaps there from 1 in a
    // single float step.
    EXPECT_NEAR(Ease::Bounce::OutHammer(b), 3.525f, 1e-5f);
    // At the centre of that arc the squared term vanishes and the bare offset 0.884375 remains,
    // where Out has 0.984375.
    EXPECT_NEAR(Ease::Bounce::OutHammer(2.625f / 2.75f), 0.884375f, 1e-6f);
    // The middle arcs of Out are skipped.
    EXPECT_NEAR(Ease::Bounce::OutHammer(0.5f),
                7.5625f * (0.5f - 0.95454544f) * (0.5f - 0.95454544f) + 0.884375f, 1e-6f);
}

TEST(Ease, OutOfRangeInputs) {
    // Square roots of negatives.
    for (float v : {Ease::Circular::In(1.5f), Ease::Circular::In(-1.5f), Ease::Circular::Out(2.5f),
                    Ease::Circular::Out(-0.5f), Ease::Circular::InOut(2.0f)})
        EXPECT_TRUE(std::isnan(v));
    // Elastic In and Out pin their ends; InOut does not.
    EXPECT_EQ(Ease::Elastic::In(-0.5f), 0.0f);
    EXPECT_EQ(Ease::Elastic::In(1.5f), 1.0f);
    EXPECT_EQ(Ease::Elastic::Out(-0.5f), 0.0f);
    EXPECT_EQ(Ease::Elastic::Out(2.0f), 1.0f);
    // The claim is just that the start is not pinned to 0; no particular value is promised.
    EXPECT_NE(Ease::Elastic::InOut(-0.5f), 0.0f);
}
