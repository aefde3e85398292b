/*
 * Turns a source's settings into calls on the current audio system, tagging each sound with an
 * owner key so that later pitch, volume and stop calls reach all of its live voices. Volume goes
 * out as 0 while Mute is set. voice_ holds only the clip started by Play, so a restart leaves
 * one-shots sounding.
 */
#include "platform/audio/audio_source.hpp"

#include "platform/audio/audio_system.hpp"
#include "platform/core/log.hpp"
#include "platform/scene/scene_object.hpp"

namespace engine {

uint64_t AudioSource::Owner() const {
    // Slot in the high half, generation in the low: slot 3, generation 2 gives 0x300000002, so a
    // new generation in a reused slot matches none of the old voices.
    return uint64_t(Id().slot) << 32 | Id().generation;
}

bool AudioSource::CanPlay() {
    if (IsLive()) return AudioSystem::Current() != nullptr;
    if (!warned_) Log::Warning("AudioSource on '" + Obj().Name() + "' is disabled and cannot play");
    warned_ = true;
    return false;
}

void AudioSource::SetPitch(float pitch) {
    Pitch = pitch;
    if (AudioSystem* a = AudioSystem::Current()) a->SetOwnerParams(Owner(), Pitch, Mute ? 0.0f : Volume);
}

void AudioSource::SetVolume(float volume) {
    Volume = volume;
    if (AudioSystem* a = AudioSystem::Current()) a->SetOwnerParams(Owner(), Pitch, Mute ? 0.0f : Volume);
}

void AudioSource::Play() {
    if (!CanPlay()) return;
    AudioSystem& a = *AudioSystem::Current();
    a.Stop(voice_);
    voice_ = Clip ? a.Play(Clip.Shared(), Pitch, Mute ? 0.0f : Volume, Loop, Owner(), false) : 0;
}

void AudioSource::Stop() {
    if (AudioSystem* a = AudioSystem::Current()) a->StopOwner(Owner());
    voice_ = 0;
}

void AudioSource::PlayOnce(const std::shared_ptr<AudioClip>& clip, float volumeScale) {
    if (!clip || !CanPlay()) return;
    AudioSystem::Current()->Play(clip, Pitch, Mute ? 0.0f : Volume, false, Owner(), true, volumeScale);
}

bool AudioSource::IsPlaying() const {
    AudioSystem* a = AudioSystem::Current();
    return a && a->OwnerPlaying(Owner());
}

void AudioSource::OnSwitchedOn() {
    if (PlayOnCreate) Play();
}

void AudioSource::OnSwitchedOff() {
    Stop();
}

bool AudioSource::ResetForReuse() {
    voice_ = 0;
    warned_ = false;
    return true;
}

}  // namespace engine
