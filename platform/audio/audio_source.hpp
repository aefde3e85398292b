#pragma once
// Plays clips from a scene object through the current audio system. Play() restarts the source's own
// clip; PlayOnce() starts a clip over whatever is playing. Changing pitch or volume through the
// setters re-tunes everything the source has playing. A disabled source plays nothing (reported once),
// and disabling one stops its sounds.
#include <memory>

#include "platform/audio/audio_clip.hpp"
#include "platform/reflect/asset.hpp"
#include "platform/scene/behaviour.hpp"

namespace engine {

class AudioSource : public Behaviour {
    ARENA_BEHAVIOUR(AudioSource, Behaviour)
public:
    static void Reflect(TypeBuilder<AudioSource>& t) {
        t.Field("Clip", &AudioSource::Clip)
            .Field("Volume", &AudioSource::Volume)
            .Field("Pitch", &AudioSource::Pitch)
            .Field("Loop", &AudioSource::Loop)
            .Field("PlayOnCreate", &AudioSource::PlayOnCreate)
            .Field("Mute", &AudioSource::Mute);
    }

    AssetRef<AudioClip> Clip;
    float Volume = 1.0f;
    float Pitch = 1.0f;
    bool Loop = false;
    bool PlayOnCreate = false;
    bool Mute = false;

    void SetPitch(float pitch);
    void SetVolume(float volume);
    void Play();
    void Stop();
    void PlayOnce(const std::shared_ptr<AudioClip>& clip, float volumeScale = 1.0f);
    void PlayOnce(const AssetRef<AudioClip>& clip, float volumeScale = 1.0f) {
        PlayOnce(clip.Shared(), volumeScale);
    }
    // Anything of this source's still sounding (its clip or a one-shot).
    bool IsPlaying() const;

    void OnSwitchedOn() override;
    void OnSwitchedOff() override;
    // A parked source stopped its sounds when it was disabled; nothing else outlives a life.
    bool ResetForReuse() override;

private:
    uint64_t Owner() const;
    bool CanPlay();
    uint32_t voice_ = 0;
    bool warned_ = false;
};

}  // namespace engine
