/*
 * Sums a fixed set of voices into stereo output. A voice is in use exactly while it holds a clip,
 * so resetting the clip both ends the sound and frees the slot. Play fills a slot; Mix walks each
 * voice frame by frame through Step, while Advance makes the same movement in one sum, and both
 * free voices that have ended.
 */
#include "platform/audio/mixer.hpp"

#include <algorithm>
#include <cmath>

namespace engine {

uint32_t Mixer::Play(const std::shared_ptr<const AudioClip>& clip, float pitch, float volume, bool loop,
                     uint64_t owner, float scale) {
    // Keeping clips without frames out of the voices also means the fmod wraps never divide by
    // zero.
    if (!clip || clip->FrameCount() == 0) return 0;
    Voice* slot = nullptr;
    for (Voice& v : voices_)
        if (!v.clip) {
            slot = &v;
            break;
        }
    // Age is judged by the 64-bit serial, not by id, because ids wrap around and would then make a
    // new voice look oldest.
    if (!slot)
        slot = &*std::min_element(voices_.begin(), voices_.end(),
                                  [](const Voice& a, const Voice& b) { return a.started < b.started; });
    *slot = Voice{};
    slot->clip = clip;
    slot->pitch = std::max(0.0f, pitch);
    slot->volume = volume;
    slot->scale = scale;
    slot->loop = loop;
    slot->owner = owner;
    slot->id = nextId_++;
    if (nextId_ == 0) nextId_ = 1;
    slot->started = ++serial_;
    return slot->id;
}

void Mixer::Stop(uint32_t voice) {
    for (Voice& v : voices_)
        if (v.clip && v.id == voice) v.clip.reset();
}

void Mixer::StopOwner(uint64_t owner) {
    for (Voice& v : voices_)
        if (v.clip && v.owner == owner) v.clip.reset();
}

void Mixer::SetOwnerParams(uint64_t owner, float pitch, float volume) {
    for (Voice& v : voices_)
        if (v.clip && v.owner == owner) {
            v.pitch = std::max(0.0f, pitch);
            v.volume = volume;
        }
}

bool Mixer::IsPlaying(uint32_t voice) const {
    return voice != 0 && std::any_of(voices_.begin(), voices_.end(),
                                     [&](const Voice& v) { return v.clip && v.id == voice; });
}

bool Mixer::OwnerPlaying(uint64_t owner) const {
    return std::any_of(voices_.begin(), voices_.end(),
                       [&](const Voice& v) { return v.clip && v.owner == owner; });
}

int Mixer::ActiveVoices() const {
    return int(
        std::count_if(voices_.begin(), voices_.end(), [](const Voice& v) { return v.clip != nullptr; }));
}

// Mixes (or, with no output, skips) up to `frames` of one voice; false once it has ended.
bool Mixer::Step(Voice& v, size_t frames, float* out) {
    const AudioClip& c = *v.clip;
    const size_t n = c.FrameCount();
    // Clip frames per output frame: pitch 1.5 on a 22050 Hz clip at 44100 Hz output gives 0.75.
    // Pitch 0 gives 0, which holds the voice on one frame.
    const double step = double(v.pitch) * double(c.sampleRate) / double(rate_);
    const float gain = v.volume * v.scale;
    for (size_t f = 0; f < frames; ++f) {
        if (v.position >= double(n)) {
            if (!v.loop || step <= 0.0) return false;
            // Keeps the overshoot, so loops stay in time: in a 100-frame clip, 100.25 becomes
            // 0.25.
            v.position = std::fmod(v.position, double(n));
        }
        if (out) {
            auto i = size_t(v.position);
            auto frac = float(v.position - double(i));
            // The last frame of a looping clip blends into its first. Position 10.25 between
            // samples 0.4 and 0.8 gives 0.5.
            size_t j = i + 1 < n ? i + 1 : (v.loop ? 0 : i);
            float tail = i + 1 < n || v.loop ? 1.0f : 0.0f;  // past the last frame the clip falls to silence
            for (int ch = 0; ch < kChannels; ++ch) {
                int src = c.channels == 1 ? 0 : ch;
                float a = c.samples[i * size_t(c.channels) + size_t(src)];
                float b = c.samples[j * size_t(c.channels) + size_t(src)] * tail;
                out[f * kChannels + size_t(ch)] += (a + (b - a) * frac) * gain;
            }
        }
        v.position += step;
    }
    return v.loop || v.position < double(n);
}

void Mixer::Mix(float* out, size_t frames) {
    std::fill(out, out + frames * kChannels, 0.0f);
    if (paused_) return;
    for (Voice& v : voices_)
        if (v.clip && !Step(v, frames, out)) v.clip.reset();
    // Silenced only after the voices have stepped, so they keep their timing while muted.
    if (muted_) {
        std::fill(out, out + frames * kChannels, 0.0f);
        return;
    }
    for (size_t i = 0; i < frames * kChannels; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

void Mixer::Advance(size_t frames) {
    if (paused_) return;
    for (Voice& v : voices_) {
        if (!v.clip) continue;
        const double step = double(v.pitch) * double(v.clip->sampleRate) / double(rate_);
        // One call may pass the end several times: 900 plus 2350 in a looping 1000-frame clip is
        // 3250, which wraps to 250.
        v.position += step * double(frames);
        if (v.position >= double(v.clip->FrameCount())) {
            if (v.loop && step > 0.0)
                v.position = std::fmod(v.position, double(v.clip->FrameCount()));
            else
                v.clip.reset();
        }
    }
}

}  // namespace engine
