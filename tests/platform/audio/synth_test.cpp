/*
 * Checks the sound synthesizer through its one entry point, which turns a text descriptor into a
 * clip, or returns null and fills in the error. The tests look at loudness, repeatability, the
 * music's loop point and the error wording.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/audio/synth.hpp"

using namespace engine;

namespace {

TEST(Synth, EveryKindSoundsWithinRangeAndTheSameDescriptorGivesTheSameSamples) {
    for (const char* kind : {"gunshot", "hit", "pickup", "coin", "click", "kill", "win", "loss", "music"}) {
        std::string error;
        auto clip = Synthesize(kind, error);
        ASSERT_TRUE(clip) << error;
        float peak = 0.0f;
        for (float s : clip->samples) peak = std::max(peak, std::fabs(s));
        EXPECT_GT(peak, 0.05f) << kind;
        EXPECT_LE(peak, 1.0f) << kind;
        // No seed is given here, so the default has to be fixed as well.
        EXPECT_EQ(Synthesize(kind, error)->samples, clip->samples) << kind;
    }
}

TEST(Synth, TheMusicLoopsWithoutAClick) {
    std::string error;
    auto music = Synthesize("music", error);
    ASSERT_TRUE(music) << error;
    EXPECT_NEAR(music->samples.size() / 44100.0, 8.0, 1e-3);
    // The seam: the last sample runs into the first as smoothly as any two neighbours inside the phrase.
    float biggestStep = 0.0f;
    // The largest step between neighbours serves as the yardstick: a jump at the seam no larger
    // than this does not stand out.
    for (size_t i = 1; i < music->samples.size(); ++i)
        biggestStep = std::max(biggestStep, std::fabs(music->samples[i] - music->samples[i - 1]));
    EXPECT_LE(std::fabs(music->samples.front() - music->samples.back()), biggestStep);
    EXPECT_LT(std::fabs(music->samples.back()), 0.02f);
}

TEST(Synth, ABadDescriptorSaysWhatIsWrong) {
    std::string error;
    EXPECT_FALSE(Synthesize("trumpet", error));
    EXPECT_NE(error.find("unknown kind 'trumpet'"), std::string::npos) << error;
    // The request did not mention "music", so finding it shows that the message names the valid
    // kinds.
    EXPECT_NE(error.find("music"), std::string::npos) << "lists the kinds";
    EXPECT_FALSE(Synthesize("win volume=2", error));
    EXPECT_NE(error.find("out of range"), std::string::npos) << error;
}

}  // namespace
