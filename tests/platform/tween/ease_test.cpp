/*
 * Compares the easing function with hand-computed values at chosen times, then sweeps the enum to
 * check that the curves run from 0 to 1. Both tests call the same stateless-looking entry point
 * with an ease and a time, and print the ease's number on failure.
 */
#include <gtest/gtest.h>

#include "platform/tween/ease.hpp"

using engine::Ease;

namespace {

struct EaseCase {
    Ease ease;
    float t;
    float expected;
};

TEST(Ease, KnownValues) {
    // Rows follow from the formulas: OutQuint at 0.5 is 1 - 0.5^5 = 0.96875, and InCirc at 0.6 is
    // 1 - sqrt(1 - 0.36) = 0.2. The back and elastic rows leave the range 0 to 1, so results must
    // not be clamped.
    const EaseCase cases[] = {
        {Ease::Linear, 0.3f, 0.3f},         {Ease::OutQuad, 0.5f, 0.75f},
        {Ease::InQuad, 0.5f, 0.25f},        {Ease::InCubic, 0.5f, 0.125f},
        {Ease::OutCubic, 0.5f, 0.875f},     {Ease::InOutCubic, 0.25f, 0.0625f},
        {Ease::InQuart, 0.5f, 0.0625f},     {Ease::OutQuint, 0.5f, 0.96875f},
        {Ease::InOutSine, 0.5f, 0.5f},      {Ease::InSine, 1.0f / 3.0f, 1.0f - 0.8660254f},
        {Ease::OutExpo, 0.5f, 0.96875f},    {Ease::InCirc, 0.6f, 0.2f},
        {Ease::InBack, 0.5f, -0.0876975f},  {Ease::OutBack, 0.5f, 1.0876975f},
        {Ease::OutBounce, 0.5f, 0.765625f}, {Ease::InBounce, 0.5f, 0.234375f},
        {Ease::InOutBounce, 0.5f, 0.5f},    {Ease::OutElastic, 0.1f, 1.25f},
        {Ease::InOutQuad, 0.75f, 0.875f},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(engine::EvaluateEase(c.ease, c.t), c.expected, 1e-4f)
            << "ease " << static_cast<int>(c.ease);
}

TEST(Ease, EveryEaseStartsAtZeroAndEndsAtOne) {
    // Relies on the enum running without gaps from 0 to InOutBounce; an ease added after that one
    // is not covered until this bound moves.
    for (int e = 0; e <= static_cast<int>(Ease::InOutBounce); ++e) {
        EXPECT_NEAR(engine::EvaluateEase(static_cast<Ease>(e), 0.0f), 0.0f, 1e-5f) << "ease " << e;
        EXPECT_NEAR(engine::EvaluateEase(static_cast<Ease>(e), 1.0f), 1.0f, 1e-5f) << "ease " << e;
    }
}

}  // namespace
