/*
 * Checks that pulses are tallied by kind and in total even with no controller or before Init, and
 * that numbers outside the kinds leave the tallies alone.
 */
#include <gtest/gtest.h>

#include "platform/sdk/haptics.hpp"

using namespace engine;

TEST(Haptics, CountsEveryPulseByKindWithoutAController) {
    Haptics haptics;
    haptics.Init();  // SDL is not started in tests, so there is nothing to rumble
    EXPECT_TRUE(haptics.IsInitialised());
    EXPECT_FALSE(haptics.HasController());

    // Two kinds get no pulse, so a zero count is checked too. The total is 1 + 0 + 2 + 0 + 5 + 3 +
    // 1 = 12.
    const int pulses[kHapticKindCount] = {1, 0, 2, 0, 5, 3, 1};
    for (int kind = 0; kind < kHapticKindCount; ++kind) {
        for (int i = 0; i < pulses[kind]; ++i) EXPECT_TRUE(haptics.Pulse(static_cast<HapticKind>(kind)));
    }
    for (int kind = 0; kind < kHapticKindCount; ++kind) {
        EXPECT_EQ(haptics.PulseCount(static_cast<HapticKind>(kind)), pulses[kind]) << kind;
    }
    EXPECT_EQ(haptics.TotalPulses(), 12);

    // Numbers outside the vocabulary are refused and not counted.
    EXPECT_FALSE(haptics.Pulse(static_cast<HapticKind>(7)));
    // Both ends are tried: 7 lies just past the last kind and -1 just before the first.
    EXPECT_FALSE(haptics.Pulse(static_cast<HapticKind>(-1)));
    EXPECT_EQ(haptics.PulseCount(static_cast<HapticKind>(7)), 0);
    EXPECT_EQ(haptics.TotalPulses(), 12);
}

TEST(Haptics, PulsesBeforeInitAreCountedToo) {
    Haptics haptics;
    EXPECT_TRUE(haptics.Pulse(HapticKind::HeavyImpact));
    EXPECT_EQ(haptics.PulseCount(HapticKind::HeavyImpact), 1);
}
