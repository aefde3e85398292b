#pragma once
// The game's sound output: a mixer feeding the SDL audio device, or, where there is no device (headless,
// CI), a silent output that still moves sounds on in real time and records what was played. Holds the
// global pause. Add it to the engine as a module so the silent output keeps time with the frames.
//
// One audio system is current at a time (the innermost live one); audio sources play through it and do
// nothing when there is none.
#include <array>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/audio/audio_clip.hpp"
#include "platform/audio/mixer.hpp"
#include "platform/scene/engine_module.hpp"

namespace engine {

struct PlayRecord {
    std::shared_ptr<const AudioClip> clip;
    float pitch = 1.0f;
    float volume = 1.0f;  // the source's volume × the one-shot scale
    bool oneShot = false;
    uint64_t owner = 0;
    uint64_t frame = 0;  // the engine frame it was played in (0 without an engine)
};

class AudioSystem final : public EngineModule {
public:
    static constexpr size_t kRecordLimit = 256;

    // A silent system.
    AudioSystem();
    // Tries the default SDL audio device; falls back to silent output, saying why in one log line.
    static std::unique_ptr<AudioSystem> CreateWithDevice();
    ~AudioSystem() override;
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    static AudioSystem* Current();
    bool IsSilent() const { return device_ == 0; }

    uint32_t Play(const std::shared_ptr<const AudioClip>& clip, float pitch, float volume, bool loop,
                  uint64_t owner, bool oneShot, float scale = 1.0f);
    void Stop(uint32_t voice);
    void StopOwner(uint64_t owner);
    void SetOwnerParams(uint64_t owner, float pitch, float volume);
    bool IsPlaying(uint32_t voice) const;
    bool OwnerPlaying(uint64_t owner) const;
    int ActiveVoices() const;

    // The global pause: everything holds where it is and nothing is heard.
    void SetPaused(bool paused);
    bool Paused() const;
    // The player's sound switch: sounds play on, unheard.
    void SetMuted(bool muted);
    bool Muted() const;

    // Recent plays, oldest first (the last kRecordLimit), and how many there were in all.
    std::vector<PlayRecord> Played() const;
    uint64_t PlayCount() const;
    void ClearPlayed();

    // Mixes the next `frames` stereo frames (what the device callback does; tests call it directly).
    void Render(float* stereo, size_t frames);

    // Silent output: moves the sounds on by the frame's real time.
    void OnRender() override;

private:
    static void DeviceCallback(void* self, uint8_t* stream, int bytes);

    mutable std::mutex mutex_;
    Mixer mixer_;
    uint32_t device_ = 0;
    double pendingFrames_ = 0.0;
    std::array<PlayRecord, kRecordLimit> records_{};  // a ring: no allocation per play
    size_t recordStart_ = 0;
    size_t recordCount_ = 0;
    uint64_t playCount_ = 0;
    AudioSystem* previous_ = nullptr;
};

// The current audio system's global pause (no effect, and false, without one).
void SetAudioPaused(bool paused);
bool AudioPaused();

}  // namespace engine
