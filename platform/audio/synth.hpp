#pragma once
// Short game sounds made from a one-line descriptor, so content can name a sound without a file:
//   "gunshot", "hit", "pickup", "coin", "click" (a button tap), "kill", "win", "loss" (short jingles) or
//   "music" (an eight-second phrase that loops seamlessly), optionally followed by key=value pairs:
//   duration=<seconds> pitch=<multiplier> volume=<0..1> seed=<integer>
// e.g. "gunshot duration=0.25 pitch=0.8". The same descriptor always gives the same samples.
#include <memory>
#include <string>
#include <string_view>

#include "platform/audio/audio_clip.hpp"

namespace engine {

enum class SynthKind { Gunshot, Hit, Pickup, Coin, Click, Kill, Win, Loss, Music };

struct SynthDescriptor {
    SynthKind kind = SynthKind::Gunshot;
    float duration = 0.0f;  // 0: the kind's own length
    float pitch = 1.0f;
    float volume = 0.8f;
    uint32_t seed = 1;
};

// False with `error` naming the descriptor and the part that is wrong.
bool ParseSynthDescriptor(std::string_view text, SynthDescriptor& out, std::string& error);
std::shared_ptr<AudioClip> Synthesize(const SynthDescriptor& d, int sampleRate = 44100);
// Parse and synthesise; nullptr with `error` on a bad descriptor.
std::shared_ptr<AudioClip> Synthesize(std::string_view descriptor, std::string& error,
                                      int sampleRate = 44100);

}  // namespace engine
