/*
 * Plays synthesized clips through sources in a headless engine, and checks the synthesizer's
 * descriptors and the WAV loader on their own. The source tests rely on the silent output, which
 * keeps a record of each play and lets sounds run out as frames pass, so results can be read
 * without a sound device. The clip tests need no engine: they build a clip from text or from a
 * small file written here, then check either the samples or the wording of the error.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "platform/audio/audio_source.hpp"
#include "platform/audio/audio_system.hpp"
#include "platform/audio/synth.hpp"
#include "platform/scene/scene_object.hpp"
#include "support/engine_fixture.hpp"

using namespace engine;

namespace {

class AudioSources : public test::EngineFixture {
protected:
    AudioSources() { engine.AddModule(&audio); }
    // The audio member is destroyed before the base fixture's engine, so it has to be taken out
    // first or the engine would be left with a dangling pointer.
    ~AudioSources() override { engine.RemoveModule(&audio); }

    AudioSource* MakeSource() { return SceneObject::Create("Gun")->AddBehaviour<AudioSource>(); }
    std::shared_ptr<AudioClip> Shot() {
        std::string error;
        return Synthesize("gunshot", error);
    }

    AudioSystem audio;
};

TEST_F(AudioSources, PitchSeriesOfOneShotsIsRecordedBySilentOutput) {
    ASSERT_TRUE(audio.IsSilent());
    AudioSource* src = MakeSource();
    auto shot = Shot();
    src->SetVolume(0.1f);
    // The pitch changes between plays on one source; each record must hold the pitch of its own
    // play, 0.90, 0.93 and 0.96, not the last one set.
    for (int i = 0; i < 3; ++i) {
        src->SetPitch(0.9f + 0.03f * float(i));
        src->PlayOnce(shot);
    }
    std::vector<PlayRecord> played = audio.Played();
    ASSERT_EQ(played.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_FLOAT_EQ(played[size_t(i)].pitch, 0.9f + 0.03f * float(i));
        EXPECT_FLOAT_EQ(played[size_t(i)].volume, 0.1f);
        EXPECT_TRUE(played[size_t(i)].oneShot);
        EXPECT_EQ(played[size_t(i)].clip, shot);
    }
    EXPECT_TRUE(src->IsPlaying());
    // Even the slowest shot, at pitch 0.9, lasts about 0.24 s.
    engine.RunFrames(30);  // half a second of real time: the 0.22 s shots have ended
    EXPECT_FALSE(src->IsPlaying());
}

TEST_F(AudioSources, GlobalPauseHoldsSoundsAndDisabledSourcesStaySilent) {
    AudioSource* src = MakeSource();
    src->Clip = AssetRef<AudioClip>(Shot());
    src->Play();
    SetAudioPaused(true);
    EXPECT_TRUE(AudioPaused());
    // A full second, several times the shot's length, so it can still be playing only because the
    // pause holds it.
    engine.RunFrames(60);
    EXPECT_TRUE(src->IsPlaying());
    SetAudioPaused(false);
    engine.RunFrames(60);
    EXPECT_FALSE(src->IsPlaying());

    src->Play();
    src->SetEnabled(false);  // disabling stops it
    EXPECT_FALSE(src->IsPlaying());
    src->PlayOnce(Shot());
    src->PlayOnce(Shot());
    EXPECT_EQ(audio.PlayCount(), 2u);  // the two plays before it was disabled
    // Two refused plays on the disabled source, yet one warning: repeating the call must not flood
    // the log.
    EXPECT_EQ(log.Count(LogLevel::Warning), 1u);
    EXPECT_TRUE(log.Contains("'Gun' is disabled"));
}

TEST(SoundClips, SynthDescriptorsAndTheirErrors) {
    std::string error;
    for (const char* kind : {"gunshot", "hit", "pickup", "coin"}) {
        auto clip = Synthesize(kind, error);
        ASSERT_NE(clip, nullptr) << kind << ": " << error;
        EXPECT_GT(clip->FrameCount(), 1000u);
        float peak = 0;
        for (float s : clip->samples) peak = std::max(peak, std::fabs(s));
        EXPECT_GT(peak, 0.1f) << kind;
        EXPECT_LE(peak, 1.0f) << kind;
    }
    auto a = Synthesize("gunshot duration=0.5 seed=4", error),
         b = Synthesize("gunshot duration=0.5 seed=4", error);
    ASSERT_TRUE(a && b);
    // With the same seed the noise must repeat sample for sample.
    EXPECT_EQ(a->samples, b->samples);
    // 0.5 s at 44100 frames a second.
    EXPECT_EQ(a->FrameCount(), 22050u);

    struct Bad {
        const char* text;
        const char* says;
    } bad[] = {{"", "empty"},
               {"boom", "unknown kind 'boom'"},
               {"coin loud", "'loud' is not key=value"},
               {"coin pitch=x", "'pitch' is not a number"},
               {"coin volume=3", "volume=3 is out of range"},
               {"coin colour=1", "unknown key 'colour'"}};
    for (const Bad& c : bad) {
        EXPECT_EQ(Synthesize(c.text, error), nullptr) << c.text;
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
    }
}

void WriteWav(const std::filesystem::path& p, uint16_t format, uint16_t channels, uint16_t bits,
              const std::vector<uint8_t>& data) {
    // Appends the low n bytes of x, lowest first, as WAV requires: 22050 is 0x5622 and goes out as
    // 22 56.
    auto le = [](std::vector<uint8_t>& v, uint32_t x, int n) {
        for (int i = 0; i < n; ++i) v.push_back(uint8_t(x >> (8 * i)));
    };
    std::vector<uint8_t> b = {'R', 'I', 'F', 'F'};
    // The RIFF size leaves out the 8 bytes before it ends: 4 for "WAVE", 24 for the format chunk
    // and 8 for the data header make 36, plus the samples.
    le(b, uint32_t(36 + data.size()), 4);
    for (char c : std::string("WAVEfmt ")) b.push_back(uint8_t(c));
    // Length of the format fields that follow: 2 + 2 + 4 + 4 + 2 + 2.
    le(b, 16, 4);
    le(b, format, 2);
    le(b, channels, 2);
    le(b, 22050, 4);
    // Bytes per second; for 16-bit stereo 22050 × 2 × 16 / 8 = 88200.
    le(b, 22050u * channels * bits / 8, 4);
    le(b, channels * bits / 8u, 2);
    le(b, bits, 2);
    for (char c : std::string("data")) b.push_back(uint8_t(c));
    le(b, uint32_t(data.size()), 4);
    b.insert(b.end(), data.begin(), data.end());
    // The stream is a temporary, so the file is flushed and closed when this statement ends and
    // can be loaded at once.
    std::ofstream(p, std::ios::binary)
        .write(reinterpret_cast<const char*>(b.data()), std::streamsize(b.size()));
}

TEST(SoundClips, WavFilesLoadOrSayWhatIsWrong) {
    // The process id keeps test processes running side by side out of each other's files.
    auto dir = std::filesystem::temp_directory_path() / ("arena_wav_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    std::string error;
    // 16-bit stereo: two frames, (+half, -half) then (0, max).
    WriteWav(dir / "ok.wav", 1, 2, 16, {0x00, 0x40, 0x00, 0xC0, 0x00, 0x00, 0xFF, 0x7F});
    auto clip = AudioClip::LoadWav((dir / "ok.wav").string(), error);
    ASSERT_NE(clip, nullptr) << error;
    EXPECT_EQ(clip->channels, 2);
    EXPECT_EQ(clip->sampleRate, 22050);
    ASSERT_EQ(clip->FrameCount(), 2u);
    EXPECT_FLOAT_EQ(clip->samples[0], 0.5f);
    EXPECT_FLOAT_EQ(clip->samples[1], -0.5f);
    EXPECT_NEAR(clip->samples[3], 1.0f, 1e-4f);

    WriteWav(dir / "adpcm.wav", 2, 1, 4, {0, 0});
    EXPECT_EQ(AudioClip::LoadWav((dir / "adpcm.wav").string(), error), nullptr);
    // The message must carry both the format number and the file name, so that a bad asset can be
    // found from the log.
    EXPECT_NE(error.find("sample format 2"), std::string::npos) << error;
    EXPECT_NE(error.find("adpcm.wav"), std::string::npos) << error;
    std::ofstream(dir / "text.wav") << "hello";
    EXPECT_EQ(AudioClip::LoadWav((dir / "text.wav").string(), error), nullptr);
    EXPECT_NE(error.find("not a RIFF/WAVE file"), std::string::npos) << error;
    EXPECT_EQ(AudioClip::LoadWav((dir / "missing.wav").string(), error), nullptr);
    EXPECT_NE(error.find("cannot be opened"), std::string::npos) << error;
    std::filesystem::remove_all(dir);
}

}  // namespace
