/*
 * Feeds clips of constant level into the mixer and reads back the mixed buffer. Because the level
 * never varies, an output sample shows the gain directly, and counting the non-silent frames shows
 * how long a voice lasted. Voices belong to owner numbers, through which they are stopped or
 * retuned together, while the handle from Play follows a single voice.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/audio/mixer.hpp"

using namespace engine;

namespace {

// A clip holding one level for `frames` frames.
std::shared_ptr<AudioClip> Flat(size_t frames, float level, int rate = 44100) {
    auto c = std::make_shared<AudioClip>();
    c->sampleRate = rate;
    c->samples.assign(frames, level);
    return c;
}

// Mixes until silence; returns the stereo output.
std::vector<float> MixAll(Mixer& m, size_t frames) {
    // Two interleaved floats per frame: left at 2f, right at 2f + 1.
    std::vector<float> out(frames * 2);
    m.Mix(out.data(), frames);
    return out;
}

size_t SoundingFrames(const std::vector<float>& out) {
    size_t n = 0;
    // Counts by the left channel alone; the comparison adds 1 or 0.
    for (size_t f = 0; f < out.size() / 2; ++f) n += std::fabs(out[f * 2]) > 1e-6f;
    return n;
}

TEST(Mixer, OneShotAtPitchOneAndAHalfLastsTwoThirdsAtItsLevel) {
    Mixer m(44100);
    ASSERT_NE(m.Play(Flat(44100, 0.5f), 1.5f, 0.8f, false, 1), 0u);
    std::vector<float> out = MixAll(m, 44100);
    // 44100 source frames stepped 1.5 at a time: 29400 output frames.
    EXPECT_NEAR(double(SoundingFrames(out)), 29400.0, 2.0);
    EXPECT_NEAR(out[100], 0.4f, 1e-5f);  // level × volume, both channels
    EXPECT_NEAR(out[101], 0.4f, 1e-5f);
    // Frame 30000 lies past the expected end at 29400.
    EXPECT_EQ(out[2 * 30000], 0.0f);
    EXPECT_EQ(m.ActiveVoices(), 0);
}

TEST(Mixer, ResamplesByPitchAndClipRate) {
    struct Case {
        float pitch;
        int clipRate;
        double frames;
    } cases[] = {{1.0f, 44100, 4410}, {2.0f, 44100, 2205}, {0.5f, 44100, 8820}, {1.0f, 22050, 8820}};
    // Expected length is 4410 × 44100 / (clip rate × pitch): a 22050 clip at pitch 1 gives 8820.
    for (const Case& c : cases) {
        Mixer m(44100);
        m.Play(Flat(4410, 0.25f, c.clipRate), c.pitch, 1.0f, false, 1);
        EXPECT_NEAR(double(SoundingFrames(MixAll(m, 20000))), c.frames, 2.0) << c.pitch << " @" << c.clipRate;
    }
}

TEST(Mixer, OneShotsSumOverWhatIsPlayingAndClip) {
    Mixer m(44100);
    m.Play(Flat(1000, 0.4f), 1.0f, 1.0f, true, 1);
    m.Play(Flat(1000, 0.4f), 1.0f, 1.0f, false, 2);
    std::vector<float> out = MixAll(m, 10);
    EXPECT_NEAR(out[0], 0.8f, 1e-5f);
    m.Play(Flat(1000, 0.4f), 1.0f, 1.0f, false, 3);
    out = MixAll(m, 10);
    EXPECT_FLOAT_EQ(out[0], 1.0f);  // 1.2 clipped
    // Only owner 2's voice is left, so the level drops to 0.4: clipping limited the output, not
    // the voices.
    m.StopOwner(1);
    m.StopOwner(3);
    EXPECT_NEAR(MixAll(m, 10)[0], 0.4f, 1e-5f);
}

TEST(Mixer, PauseHoldsVoicesWhereTheyAre) {
    Mixer m(44100);
    uint32_t v = m.Play(Flat(1000, 0.5f), 1.0f, 1.0f, false, 7);
    m.SetPaused(true);
    std::vector<float> out = MixAll(m, 5000);
    EXPECT_EQ(SoundingFrames(out), 0u);
    // Neither mixing nor advancing may use up a paused voice; its full 1000 frames still sound
    // below.
    m.Advance(5000);
    EXPECT_TRUE(m.IsPlaying(v));
    m.SetPaused(false);
    EXPECT_EQ(SoundingFrames(MixAll(m, 5000)), 1000u);
    EXPECT_FALSE(m.IsPlaying(v));
}

TEST(Mixer, MutedVoicesPlayOnUnheard) {
    Mixer m(44100);
    uint32_t v = m.Play(Flat(1000, 0.5f), 1.0f, 1.0f, false, 7);
    m.SetMuted(true);
    EXPECT_EQ(SoundingFrames(MixAll(m, 600)), 0u);
    EXPECT_TRUE(m.IsPlaying(v));
    m.SetMuted(false);
    EXPECT_EQ(SoundingFrames(MixAll(m, 5000)), 400u);  // the muted 600 frames were used up, not held
    EXPECT_FALSE(m.IsPlaying(v));
}

TEST(Mixer, ReplacesTheOldestVoiceWhenFullAndRetunesAnOwnersSounds) {
    Mixer m(44100);
    uint32_t first = m.Play(Flat(100000, 0.01f), 1.0f, 1.0f, false, 1);
    // Starts at 1 because the first voice already holds a slot; the next Play finds the mixer
    // full.
    for (int i = 1; i < Mixer::kVoices; ++i) m.Play(Flat(100000, 0.01f), 1.0f, 1.0f, false, 2);
    uint32_t extra = m.Play(Flat(100000, 0.01f), 1.0f, 1.0f, false, 3);
    EXPECT_FALSE(m.IsPlaying(first));
    EXPECT_TRUE(m.IsPlaying(extra));
    EXPECT_EQ(m.ActiveVoices(), Mixer::kVoices);

    Mixer one(44100);
    one.Play(Flat(4410, 0.5f), 1.0f, 1.0f, false, 9, 0.5f);
    // Replaces the owner's pitch and volume but keeps the shot's own 0.5 scale: 0.5 × 0.5 × 0.5 =
    // 0.125, and 4410 frames at pitch 2 last 2205.
    one.SetOwnerParams(9, 2.0f, 0.5f);
    std::vector<float> out = MixAll(one, 10000);
    EXPECT_NEAR(out[0], 0.125f, 1e-5f);  // level × owner volume × the one-shot's own scale
    EXPECT_NEAR(double(SoundingFrames(out)), 2205.0, 2.0);
}

}  // namespace
