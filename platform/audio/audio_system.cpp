/*
 * Puts one mutex around the mixer and the play history, because SDL calls back on its own thread
 * while the game starts and changes sounds. With a device open, SDL pulls audio through
 * DeviceCallback and Render; without one, OnRender moves the voices on by elapsed time. Each
 * system remembers the one that was current before it and restores it when destroyed, so nested
 * systems have to end in reverse order of creation.
 */
#include "platform/audio/audio_system.hpp"

#include <SDL.h>

#include "platform/core/log.hpp"
#include "platform/scene/engine.hpp"

namespace engine {

namespace {
AudioSystem*& CurrentSlot() {
    static AudioSystem* current = nullptr;
    return current;
}
}  // namespace

AudioSystem::AudioSystem() {
    previous_ = CurrentSlot();
    CurrentSlot() = this;
}

AudioSystem::~AudioSystem() {
    if (device_) {
        // Closing the device waits for a running callback to finish, so it has to come before the
        // mixer and mutex are destroyed.
        SDL_CloseAudioDevice(device_);
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();
    }
    if (CurrentSlot() == this) CurrentSlot() = previous_;
}

AudioSystem* AudioSystem::Current() {
    return CurrentSlot();
}

std::unique_ptr<AudioSystem> AudioSystem::CreateWithDevice() {
    auto system = std::make_unique<AudioSystem>();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::Warning(std::string("no audio device, sound is silent: ") + SDL_GetError());
        return system;
    }
    SDL_AudioSpec want{}, have{};
    want.freq = system->mixer_.SampleRate();
    want.format = AUDIO_F32SYS;
    want.channels = Mixer::kChannels;
    want.samples = 512;
    want.callback = &AudioSystem::DeviceCallback;
    want.userdata = system.get();
    // Passing 0 for the allowed changes makes SDL convert to the hardware's format itself, so the
    // callback can count on stereo floats at the mixer's rate.
    SDL_AudioDeviceID id = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (id == 0) {
        Log::Warning(std::string("no audio device, sound is silent: ") + SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return system;
    }
    system->device_ = id;
    SDL_PauseAudioDevice(id, 0);
    return system;
}

void AudioSystem::DeviceCallback(void* self, uint8_t* stream, int bytes) {
    // For example, 4096 bytes at 4 bytes a float and 2 channels are 512 frames.
    static_cast<AudioSystem*>(self)->Render(reinterpret_cast<float*>(stream),
                                            size_t(bytes) / sizeof(float) / Mixer::kChannels);
}

uint32_t AudioSystem::Play(const std::shared_ptr<const AudioClip>& clip, float pitch, float volume, bool loop,
                           uint64_t owner, bool oneShot, float scale) {
    std::lock_guard lock(mutex_);
    uint64_t frame = Engine::HasCurrent() ? Engine::Current().TimeData().frameCount : 0;
    // Once the ring is full the write lands on the oldest record: with start 0 and count 256 it
    // goes to index 0, and start moves to 1. A play is recorded even when the mixer turns down an
    // empty clip.
    records_[(recordStart_ + recordCount_) % kRecordLimit] = {clip,    pitch, volume * scale,
                                                              oneShot, owner, frame};
    if (recordCount_ < kRecordLimit)
        ++recordCount_;
    else
        recordStart_ = (recordStart_ + 1) % kRecordLimit;
    ++playCount_;
    // Scale is passed apart from volume, so a later SetOwnerParams can replace the volume without
    // losing it.
    return mixer_.Play(clip, pitch, volume, loop, owner, scale);
}

void AudioSystem::Stop(uint32_t voice) {
    std::lock_guard lock(mutex_);
    mixer_.Stop(voice);
}
void AudioSystem::StopOwner(uint64_t owner) {
    std::lock_guard lock(mutex_);
    mixer_.StopOwner(owner);
}
void AudioSystem::SetOwnerParams(uint64_t owner, float pitch, float volume) {
    std::lock_guard lock(mutex_);
    mixer_.SetOwnerParams(owner, pitch, volume);
}
bool AudioSystem::IsPlaying(uint32_t voice) const {
    std::lock_guard lock(mutex_);
    return mixer_.IsPlaying(voice);
}
bool AudioSystem::OwnerPlaying(uint64_t owner) const {
    std::lock_guard lock(mutex_);
    return mixer_.OwnerPlaying(owner);
}
int AudioSystem::ActiveVoices() const {
    std::lock_guard lock(mutex_);
    return mixer_.ActiveVoices();
}
void AudioSystem::SetPaused(bool paused) {
    std::lock_guard lock(mutex_);
    mixer_.SetPaused(paused);
}
bool AudioSystem::Paused() const {
    std::lock_guard lock(mutex_);
    return mixer_.Paused();
}
void AudioSystem::SetMuted(bool muted) {
    std::lock_guard lock(mutex_);
    mixer_.SetMuted(muted);
}
bool AudioSystem::Muted() const {
    std::lock_guard lock(mutex_);
    return mixer_.Muted();
}

std::vector<PlayRecord> AudioSystem::Played() const {
    std::lock_guard lock(mutex_);
    std::vector<PlayRecord> out;
    for (size_t i = 0; i < recordCount_; ++i) out.push_back(records_[(recordStart_ + i) % kRecordLimit]);
    return out;
}
uint64_t AudioSystem::PlayCount() const {
    std::lock_guard lock(mutex_);
    return playCount_;
}
void AudioSystem::ClearPlayed() {
    std::lock_guard lock(mutex_);
    // Overwriting the records also lets go of the clips they kept alive.
    records_.fill({});
    recordStart_ = recordCount_ = 0;
    playCount_ = 0;
}

void AudioSystem::Render(float* stereo, size_t frames) {
    std::lock_guard lock(mutex_);
    mixer_.Mix(stereo, frames);
}

void AudioSystem::OnRender() {
    if (!IsSilent() || !Engine::HasCurrent()) return;
    std::lock_guard lock(mutex_);
    // The fraction is carried over so that timing doesn't drift: 1/144 s at 44100 Hz is 306.25
    // frames, so 306 are advanced and 0.25 waits for the next call.
    pendingFrames_ += double(Engine::Current().TimeData().realFrameStep) * mixer_.SampleRate();
    auto whole = size_t(pendingFrames_);
    pendingFrames_ -= double(whole);
    mixer_.Advance(whole);
}

void SetAudioPaused(bool paused) {
    if (AudioSystem* a = AudioSystem::Current()) a->SetPaused(paused);
}

bool AudioPaused() {
    AudioSystem* a = AudioSystem::Current();
    return a && a->Paused();
}

}  // namespace engine
