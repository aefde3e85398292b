#include "platform/audio/synth.hpp"

#include <charconv>
#include <cmath>

#include "platform/math/scalar.hpp"

namespace engine {

namespace {

struct Noise {
    uint32_t state;
    float Next() {  // [-1, 1]
        state = state * 1664525u + 1013904223u;
        return float(state >> 8) / float(1u << 23) - 1.0f;
    }
};

float DefaultLength(SynthKind k) {
    switch (k) {
        case SynthKind::Gunshot:
            return 0.22f;
        case SynthKind::Hit:
            return 0.09f;
        case SynthKind::Pickup:
            return 0.16f;
        case SynthKind::Coin:
            return 0.28f;
    }
    return 0.2f;
}

bool ParseFloat(std::string_view v, float& out) {
    auto r = std::from_chars(v.data(), v.data() + v.size(), out);
    return r.ec == std::errc() && r.ptr == v.data() + v.size() && std::isfinite(out);
}

}  // namespace

bool ParseSynthDescriptor(std::string_view text, SynthDescriptor& out, std::string& error) {
    auto fail = [&](const std::string& why) {
        error = "sound descriptor '" + std::string(text) + "': " + why;
        return false;
    };
    SynthDescriptor d;
    size_t i = 0;
    bool first = true;
    while (i < text.size()) {
        while (i < text.size() && text[i] == ' ') ++i;
        size_t end = text.find(' ', i);
        if (end == std::string_view::npos) end = text.size();
        std::string_view word = text.substr(i, end - i);
        i = end;
        if (word.empty()) continue;
        if (first) {
            first = false;
            if (word == "gunshot")
                d.kind = SynthKind::Gunshot;
            else if (word == "hit")
                d.kind = SynthKind::Hit;
            else if (word == "pickup")
                d.kind = SynthKind::Pickup;
            else if (word == "coin")
                d.kind = SynthKind::Coin;
            else
                return fail("unknown kind '" + std::string(word) +
                            "' (expected gunshot, hit, pickup or coin)");
            continue;
        }
        size_t eq = word.find('=');
        if (eq == std::string_view::npos) return fail("'" + std::string(word) + "' is not key=value");
        std::string_view key = word.substr(0, eq), value = word.substr(eq + 1);
        float f = 0;
        if (!ParseFloat(value, f)) return fail("value of '" + std::string(key) + "' is not a number");
        if (key == "duration" && f > 0 && f <= 10)
            d.duration = f;
        else if (key == "pitch" && f > 0 && f <= 8)
            d.pitch = f;
        else if (key == "volume" && f >= 0 && f <= 1)
            d.volume = f;
        else if (key == "seed" && f >= 0)
            d.seed = uint32_t(f);
        else if (key == "duration" || key == "pitch" || key == "volume" || key == "seed")
            return fail(std::string(key) + "=" + std::string(value) + " is out of range");
        else
            return fail("unknown key '" + std::string(key) + "' (expected duration, pitch, volume or seed)");
    }
    if (first) return fail("empty (expected gunshot, hit, pickup or coin)");
    out = d;
    return true;
}

std::shared_ptr<AudioClip> Synthesize(const SynthDescriptor& d, int sampleRate) {
    auto clip = std::make_shared<AudioClip>();
    const char* names[] = {"gunshot", "hit", "pickup", "coin"};
    clip->name = names[int(d.kind)];
    clip->sampleRate = sampleRate;
    clip->channels = 1;
    float length = d.duration > 0 ? d.duration : DefaultLength(d.kind);
    auto frames = size_t(length * float(sampleRate));
    clip->samples.resize(frames);
    Noise noise{d.seed * 2654435761u + 17u};
    float phase = 0.0f;
    const float dt = 1.0f / float(sampleRate);
    for (size_t i = 0; i < frames; ++i) {
        float t = float(i) * dt, u = t / length;
        float s = 0.0f;
        switch (d.kind) {
            case SynthKind::Gunshot: {
                // A crack of noise over a falling thump, both dying away fast.
                float freq = 140.0f * d.pitch * (1.0f - 0.6f * u);
                phase += freq * dt;
                s = noise.Next() * std::exp(-t * 30.0f) * 0.8f +
                    std::sin(2 * kPi * phase) * std::exp(-t * 12.0f) * 0.6f;
                break;
            }
            case SynthKind::Hit: {
                phase += 220.0f * d.pitch * dt;
                float square = std::fmod(phase, 1.0f) < 0.5f ? 1.0f : -1.0f;
                s = (square * 0.5f + noise.Next() * 0.5f) * std::exp(-t * 40.0f);
                break;
            }
            case SynthKind::Pickup: {
                phase += (600.0f + 900.0f * u) * d.pitch * dt;
                s = std::sin(2 * kPi * phase) * (1.0f - u);
                break;
            }
            case SynthKind::Coin: {
                // Two notes, the second a fourth above, as coins go.
                float freq = (u < 0.3f ? 988.0f : 1319.0f) * d.pitch;
                phase += freq * dt;
                float square = std::fmod(phase, 1.0f) < 0.5f ? 1.0f : -1.0f;
                s = square * 0.5f * (u < 0.3f ? 1.0f : 1.0f - (u - 0.3f) / 0.7f);
                break;
            }
        }
        clip->samples[i] = Clamp(s * d.volume, -1.0f, 1.0f);
    }
    return clip;
}

std::shared_ptr<AudioClip> Synthesize(std::string_view descriptor, std::string& error, int sampleRate) {
    SynthDescriptor d;
    if (!ParseSynthDescriptor(descriptor, d, error)) return nullptr;
    auto clip = Synthesize(d, sampleRate);
    clip->name = std::string(descriptor);
    return clip;
}

}  // namespace engine
