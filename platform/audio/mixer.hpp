#pragma once
// A small software mixer: up to kVoices clips at once, each resampled to the output rate by its pitch
// (linear interpolation: pitch 1.5 plays a clip in two thirds of its length, a fifth higher), scaled by
// its volume, summed and clipped to [-1, 1] as interleaved stereo floats. Voices belong to an owner (an
// audio source) so the owner can stop or re-pitch all of its sounds. When every voice is busy the oldest
// is replaced. Paused, the mixer outputs silence and its voices hold their place; muted (the player's
// sound switch), it outputs silence while its voices play on unheard.
//
// Not thread-safe by itself: AudioSystem guards it for the device's thread.
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>

#include "platform/audio/audio_clip.hpp"

namespace engine {

class Mixer {
public:
    static constexpr int kVoices = 32;
    static constexpr int kChannels = 2;

    explicit Mixer(int sampleRate = 44100) : rate_(sampleRate) {}

    int SampleRate() const { return rate_; }

    // Returns a voice id (never 0), or 0 when the clip is empty.
    // `scale` is the sound's own volume factor (a one-shot's), kept when the owner's volume changes.
    uint32_t Play(const std::shared_ptr<const AudioClip>& clip, float pitch, float volume, bool loop,
                  uint64_t owner, float scale = 1.0f);
    void Stop(uint32_t voice);
    void StopOwner(uint64_t owner);
    // Changes pitch and volume of everything the owner has playing; one-shot volume scales stay.
    void SetOwnerParams(uint64_t owner, float pitch, float volume);
    bool IsPlaying(uint32_t voice) const;
    bool OwnerPlaying(uint64_t owner) const;
    int ActiveVoices() const;

    void SetPaused(bool paused) { paused_ = paused; }
    bool Paused() const { return paused_; }
    void SetMuted(bool muted) { muted_ = muted; }
    bool Muted() const { return muted_; }

    // Writes `frames` stereo frames (2 × frames floats) and moves every voice on.
    void Mix(float* out, size_t frames);
    // Moves every voice on by `frames` without producing sound (the silent output).
    void Advance(size_t frames);

private:
    struct Voice {
        std::shared_ptr<const AudioClip> clip;
        double position = 0.0;  // in clip frames
        float pitch = 1.0f;
        float volume = 1.0f;  // the owner's
        float scale = 1.0f;   // this sound's own (one-shot volume scale)
        bool loop = false;
        uint64_t owner = 0;
        uint32_t id = 0;
        uint64_t started = 0;
    };
    bool Step(Voice& v, size_t frames, float* out);

    int rate_;
    std::array<Voice, kVoices> voices_{};
    uint32_t nextId_ = 1;
    uint64_t serial_ = 0;
    bool paused_ = false;
    bool muted_ = false;
};

}  // namespace engine
