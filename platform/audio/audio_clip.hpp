#pragma once
// A sound in memory: interleaved float samples in [-1, 1], mono or stereo, at its own sample rate.
// Loaded from a WAV file (8/16/24/32-bit PCM or 32-bit float) or synthesised (synth.hpp).
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/reflect/asset.hpp"

namespace engine {

class AudioClip final : public Asset {
public:
    static constexpr std::string_view kAssetTypeName = "AudioClip";

    std::string name;
    int sampleRate = 44100;
    int channels = 1;
    std::vector<float> samples;  // frames × channels

    size_t FrameCount() const { return channels > 0 ? samples.size() / size_t(channels) : 0; }
    float Length() const { return sampleRate > 0 ? float(FrameCount()) / float(sampleRate) : 0.0f; }

    // nullptr with `error` naming the file and what is wrong with it.
    static std::shared_ptr<AudioClip> LoadWav(const std::string& path, std::string& error);
    // `where` names the data in errors.
    static std::shared_ptr<AudioClip> FromWav(std::span<const uint8_t> bytes, std::string_view where,
                                              std::string& error);
};

}  // namespace engine
