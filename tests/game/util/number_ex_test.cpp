/*
 * Checks the float, int and vector helpers against tables of hand-worked rows, with most care for
 * the edges: ties, NaN, infinities, reversed ranges and the limits of 32-bit integers. Each loop
 * prints its row's inputs on failure or compares text that shows them, so a broken row can be
 * found without a debugger.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdint>
#include <limits>

#include "util/float_ex.hpp"
#include "util/int_ex.hpp"
#include "util/vector3_ex.hpp"

using engine::Vec3;

namespace {
constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
}  // namespace

TEST(FloatEx, RoundToGoesToTheEvenMultipleOnTies) {
    struct Row {
        float f, to, expected;
    };
    // The value is divided by the step, rounded with ties to even, and multiplied back: 12.5 / 5 =
    // 2.5 goes to 2 and gives 10, while 17.5 / 5 = 3.5 goes to 4 and gives 20. A negative that is
    // no tie goes to the nearest multiple: -7.6 / 5 = -1.52 becomes -2, hence -10.
    const Row rows[] = {
        {2.5f, 1, 2},
        {3.5f, 1, 4},
        {1.5f, 1, 2},
        {0.5f, 1, 0},
        {2.6f, 1, 3},
        {-2.5f, 1, -2},
        {-3.5f, 1, -4},
        {-2.6f, 1, -3},
        {-0.5f, 1, 0},
        {7, 5, 5},
        {12.5f, 5, 10},
        {17.5f, 5, 20},
        {-7.6f, 5, -10},
        {0.26f, 0.5f, 0.5f},
        {-0.26f, 0.5f, -0.5f},
        {0.75f, 0.5f, 1},
        {16777216.0f, 1, 16777216.0f},
        // 0.09f / 0.06f is 1.4999999... in double but exactly 1.5 in float: a tie, so it goes up to 2.
        {0.09f, 0.06f, 2.0f * 0.06f},
    };
    for (const Row& r : rows)
        EXPECT_FLOAT_EQ(FloatEx::RoundTo(r.f, r.to), r.expected) << r.f << " to " << r.to;
    EXPECT_TRUE(std::isnan(FloatEx::RoundTo(kNaN, 1)));
    EXPECT_EQ(FloatEx::RoundTo(kInf, 1), kInf);
}

TEST(FloatEx, RemapAndItsClampOrder) {
    struct Row {
        float value, from1, to1, from2, to2;
        bool clamp;
        float expected;
    };
    // A source range may run backwards: 2 from [10, 0] is (2 - 10) / (0 - 10) = 0.8. With a
    // reversed target, 3 maps to 70, which is below from2 = 100, so the lower clamp lifts it to
    // 100.
    const Row rows[] = {
        {5, 0, 10, 0, 100, false, 50},
        {15, 0, 10, 0, 100, true, 100},
        {15, 0, 10, 0, 100, false, 150},
        {-5, 0, 10, 0, 100, true, 0},
        {2, 10, 0, 0, 1, true, 0.8f},
        {7.5f, 5, 10, -1, 1, false, 0},
        // A reversed target range: the lower clamp is tested first and always wins.
        {3, 0, 10, 100, 0, false, 70},
        {3, 0, 10, 100, 0, true, 100},
        {20, 0, 10, 100, 0, true, 100},
    };
    for (const Row& r : rows)
        EXPECT_FLOAT_EQ(FloatEx::Remap(r.value, r.from1, r.to1, r.from2, r.to2, r.clamp), r.expected)
            << r.value << " from [" << r.from1 << ", " << r.to1 << "] to [" << r.from2 << ", " << r.to2
            << "]";

    EXPECT_FLOAT_EQ(FloatEx::Remap01(-1, 0, 10), 0);
    EXPECT_FLOAT_EQ(FloatEx::Remap01(5, 0, 10), 0.5f);
    EXPECT_FLOAT_EQ(FloatEx::Remap01(20, 0, 10), 1);
    // An empty source range divides by zero; the caller avoids it.
    EXPECT_EQ(FloatEx::Remap(5, 3, 3, 0, 1, false), kInf);
    // Zero over zero gives NaN, and clamping does not turn it into a number.
    EXPECT_TRUE(std::isnan(FloatEx::Remap(3, 3, 3, 0, 1, true)));
}

TEST(FloatEx, ApproxScalesItsToleranceWithTheOperands) {
    struct Row {
        float x, y, epsilon;
        bool expected;
    };
    // Near zero the tolerance shrinks to a floor but does not vanish, so 0.0009 matches 0 and
    // 0.002 does not. With epsilon 0 the next float after 1 is already different. Equal infinities
    // match although their difference is NaN.
    const Row rows[] = {
        {1000, 1000.2f, 0.0001f, true},                                // e = 0.201
        {1000, 1000.5f, 0.0001f, false},                               // 0.5 is outside e = 0.201
        {1000.2f, 1000, 0.0001f, true},  {0, 0.002f, 0.0001f, false},  // e is about 0.001
        {0, 0.0009f, 0.0001f, true},     {-0.0009f, 0, 0.0001f, true}, {1, 1, 0, true},
        {1, 1.0000001f, 0, false},       {kInf, kInf, 0.0001f, true},  {kNaN, kNaN, 0.0001f, false},
        {kInf, -kInf, 0.0001f, false},
    };
    for (const Row& r : rows)
        EXPECT_EQ(FloatEx::Approx(r.x, r.y, r.epsilon), r.expected)
            << r.x << " ~ " << r.y << " eps " << r.epsilon;
}

TEST(FloatEx, InRangeIncludesBothEnds) {
    EXPECT_TRUE(FloatEx::InRange(1, 1, 2));
    EXPECT_TRUE(FloatEx::InRange(2, 1, 2));
    EXPECT_TRUE(FloatEx::InRange(1.5f, 1, 2));
    // The nearest float outside each end is rejected, so the comparison has no slack.
    EXPECT_FALSE(FloatEx::InRange(std::nextafter(1.0f, 0.0f), 1, 2));
    EXPECT_FALSE(FloatEx::InRange(std::nextafter(2.0f, 3.0f), 1, 2));
    // Reversed bounds are not swapped; such a range contains nothing.
    EXPECT_FALSE(FloatEx::InRange(1.5f, 2, 1));
    EXPECT_FALSE(FloatEx::InRange(kNaN, -kInf, kInf));
}

TEST(IntEx, ToOrdinal) {
    struct Row {
        int num;
        const char* text;
    };
    // The last two digits are looked at before the last one: 111 to 113 and 1012 take "th", while
    // 101 and 1022 follow their final digit. Zero and negative numbers come back without a suffix.
    const Row rows[] = {
        {1, "1st"},       {2, "2nd"},
        {3, "3rd"},       {4, "4th"},
        {10, "10th"},     {11, "11th"},
        {12, "12th"},     {13, "13th"},
        {14, "14th"},     {21, "21st"},
        {22, "22nd"},     {23, "23rd"},
        {101, "101st"},   {111, "111th"},
        {112, "112th"},   {113, "113th"},
        {1012, "1012th"}, {1022, "1022nd"},
        {0, "0"},         {-3, "-3"},
        {-11, "-11"},     {2147483647, "2147483647th"},
    };
    for (const Row& r : rows) EXPECT_EQ(IntEx::ToOrdinal(r.num), r.text);
}

TEST(Vector3Ex, MasksAndClampedBlends) {
    const Vec3 v{1, 2, 3}, to{5, -2, 3};
    EXPECT_EQ(Vector3Ex::Mask(v, {1, 0, 1}), Vec3(1, 0, 3));
    EXPECT_EQ(Vector3Ex::InvMask(v, {1, 0, 1}), Vec3(0, 2, 0));
    EXPECT_EQ(Vector3Ex::Mask(v, {0.5f, 2, -1}), Vec3(0.5f, 4, -3));
    // The inverse multiplies by one minus the mask, so masks outside 0 to 1 extrapolate: 2 * (1 -
    // 2) = -2 and 3 * (1 + 1) = 6.
    EXPECT_EQ(Vector3Ex::InvMask(v, {0.5f, 2, -1}), Vec3(0.5f, -2, 6));

    EXPECT_EQ(Vector3Ex::Lerp(v, to, 0.25f), Vec3(2, 1, 3));
    // t is held to 0 to 1, so going past an end returns that end exactly.
    EXPECT_EQ(Vector3Ex::Lerp(v, to, 2), to);
    EXPECT_EQ(Vector3Ex::Lerp(v, to, -1), v);

    // s = 3t^2 - 2t^3: 0.15625 at t = 0.25, one half at t = 0.5.
    EXPECT_EQ(Vector3Ex::SmoothStep(v, to, 0.5f), Vec3(3, 0, 3));
    Vec3 q = Vector3Ex::SmoothStep(v, to, 0.25f);
    EXPECT_FLOAT_EQ(q.x, 1 + 4 * 0.15625f);
    EXPECT_FLOAT_EQ(q.y, 2 - 4 * 0.15625f);
    EXPECT_FLOAT_EQ(q.z, 3);
    EXPECT_EQ(Vector3Ex::SmoothStep(v, to, 7), to);
    EXPECT_EQ(Vector3Ex::SmoothStep(v, to, -7), v);
}

TEST(IntExTest, SumsStopAtTheEndsOfTheRange) {
    struct Case {
        std::int32_t a;
        std::int64_t b;
        std::int32_t sum, difference;
    };
    // The second operand is 64-bit, so widening alone is not enough: INT32_MAX + INT64_MAX
    // overflows 64 bits as well. Nor can the difference be taken by adding -b, since INT64_MIN has
    // no positive counterpart.
    const Case cases[] = {
        {5, 3, 8, 2},
        {INT32_MAX - 5, 20, INT32_MAX, INT32_MAX - 25},
        {INT32_MIN + 5, -20, INT32_MIN, INT32_MIN + 25},
        {INT32_MAX, INT64_MAX, INT32_MAX, INT32_MIN},
        {INT32_MIN, INT64_MIN, INT32_MIN, INT32_MAX},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IntEx::SaturatingAdd(c.a, c.b), c.sum) << c.a << " + " << c.b;
        EXPECT_EQ(IntEx::SaturatingSub(c.a, c.b), c.difference) << c.a << " - " << c.b;
    }
    // 4 * 1073741823 is 4294967292, about twice the 32-bit maximum, so the product stops there.
    EXPECT_EQ(IntEx::SaturatingMul(4, INT32_MAX / 2), INT32_MAX);
    EXPECT_EQ(IntEx::SaturatingMul(4, INT32_MIN / 2), INT32_MIN);
}
