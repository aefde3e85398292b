/*
 * Builds short mono clips by formula, from a filled descriptor or from text that is parsed into
 * one first. Each frame's value comes from its time t, its fraction u of the whole length and,
 * except for music, a phase that builds up from frame to frame. Noise starts from the seed, so
 * equal descriptors and rates repeat the same sound on a given build.
 */
#include "platform/audio/synth.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <iterator>

#include "platform/math/scalar.hpp"

namespace engine {

namespace {

// A linear congruential generator that relies on unsigned wrap-around. Its low bits repeat
// quickly, so Next drops the bottom 8.
struct Noise {
    uint32_t state;
    float Next() {  // [-1, 1]
        state = state * 1664525u + 1013904223u;
        // The remaining 24 bits divided by 2^23 span 0 to just under 2, then shift down by 1: a
        // state of 0x80000000 gives 0.
        return float(state >> 8) / float(1u << 23) - 1.0f;
    }
};

// Indexes are cast to and from SynthKind, so the order here has to match the enum. A new kind also
// needs its place in kKindList, which appears in error messages.
constexpr std::string_view kKindNames[] = {"gunshot", "hit", "pickup", "coin", "click",
                                           "kill",    "win", "loss",   "music"};
constexpr const char* kKindList = "gunshot, hit, pickup, coin, click, kill, win, loss or music";

float Square(float phase) {
    return std::fmod(phase, 1.0f) < 0.5f ? 1.0f : -1.0f;
}
float Triangle(float phase) {
    const float f = std::fmod(phase, 1.0f);
    // Phase counts cycles, not radians: 0 gives 1, 0.25 gives 0 and 0.5 gives -1.
    return 4.0f * std::fabs(f - 0.5f) - 1.0f;
}
// A note that starts sharp and dies away, `t` seconds into it.
float Pluck(float t, float decay) {
    // The rise takes 2.5 ms (400 × 0.0025 = 1), which avoids the click of starting at full level;
    // a larger decay shortens the note.
    return std::min(1.0f, t * 400.0f) * std::exp(-t * decay);
}
float NoteHz(int semitonesFromA4) {
    // Twelve semitones double the frequency, so 3 gives about 523 Hz and -12 gives 220 Hz.
    return 440.0f * std::pow(2.0f, float(semitonesFromA4) / 12.0f);
}

// Seconds, used when the descriptor's duration isn't positive.
float DefaultLength(SynthKind k) {
    switch (k) {
        case SynthKind::Click:
            return 0.035f;
        case SynthKind::Kill:
            return 0.22f;
        case SynthKind::Win:
            return 1.0f;
        case SynthKind::Loss:
            return 1.1f;
        case SynthKind::Music:
            return 8.0f;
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
    // The whole text has to be used up, so "1.5x" fails. from_chars also accepts "inf" and "nan",
    // which the last test turns away.
    return r.ec == std::errc() && r.ptr == v.data() + v.size() && std::isfinite(out);
}

}  // namespace

bool ParseSynthDescriptor(std::string_view text, SynthDescriptor& out, std::string& error) {
    auto fail = [&](const std::string& why) {
        error = "sound descriptor '" + std::string(text) + "': " + why;
        return false;
    };
    // Values collect in a local copy, so out is untouched on failure. Keys may come in any order,
    // and a repeated key takes its last value.
    SynthDescriptor d;
    size_t i = 0;
    bool first = true;
    while (i < text.size()) {
        while (i < text.size() && text[i] == ' ') ++i;
        size_t end = text.find(' ', i);
        if (end == std::string_view::npos) end = text.size();
        std::string_view word = text.substr(i, end - i);
        i = end;
        // Trailing spaces leave an empty last word.
        if (word.empty()) continue;
        if (first) {
            first = false;
            bool known = false;
            for (size_t k = 0; k < std::size(kKindNames); ++k)
                if (word == kKindNames[k]) {
                    d.kind = SynthKind(k);
                    known = true;
                }
            if (!known) return fail("unknown kind '" + std::string(word) + "' (expected " + kKindList + ")");
            continue;
        }
        size_t eq = word.find('=');
        if (eq == std::string_view::npos) return fail("'" + std::string(word) + "' is not key=value");
        std::string_view key = word.substr(0, eq), value = word.substr(eq + 1);
        float f = 0;
        if (!ParseFloat(value, f)) return fail("value of '" + std::string(key) + "' is not a number");
        // The range is part of each match, so a known key with a bad value falls through to the
        // out-of-range message: pitch=9 is reported that way, not as an unknown key.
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
    // Still true when the text was empty or only spaces.
    if (first) return fail(std::string("empty (expected ") + kKindList + ")");
    out = d;
    return true;
}

std::shared_ptr<AudioClip> Synthesize(const SynthDescriptor& d, int sampleRate) {
    auto clip = std::make_shared<AudioClip>();
    clip->name = std::string(kKindNames[int(d.kind)]);
    clip->sampleRate = sampleRate;
    clip->channels = 1;
    float length = d.duration > 0 ? d.duration : DefaultLength(d.kind);
    // Rounds down: a default click of 0.035 s at 44100 Hz is 1543.5 frames, so 1543 are made.
    auto frames = size_t(length * float(sampleRate));
    clip->samples.resize(frames);
    // The multiplier spreads neighbouring seeds far apart, so seeds 1 and 2 don't start with
    // nearly the same state.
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
                // Adding up small steps, instead of computing freq × t, keeps the wave continuous
                // while the frequency slides, here from 140 towards 56 Hz at pitch 1.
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
                // Sweeps from 600 up towards 1500 Hz at pitch 1 while the level falls in a
                // straight line to silence.
                phase += (600.0f + 900.0f * u) * d.pitch * dt;
                s = std::sin(2 * kPi * phase) * (1.0f - u);
                break;
            }
            case SynthKind::Coin: {
                // Two notes, the second a fourth above, as coins go.
                float freq = (u < 0.3f ? 988.0f : 1319.0f) * d.pitch;
                phase += freq * dt;
                float square = std::fmod(phase, 1.0f) < 0.5f ? 1.0f : -1.0f;
                // The first note stays level; the second fades over the remaining 70%, so at u =
                // 0.65 it is at half strength.
                s = square * 0.5f * (u < 0.3f ? 1.0f : 1.0f - (u - 0.3f) / 0.7f);
                break;
            }
            case SynthKind::Click: {
                phase += 1800.0f * d.pitch * dt;
                s = std::sin(2 * kPi * phase) * std::exp(-t * 120.0f);
                break;
            }
            case SynthKind::Kill: {
                // A quick drop and a bright answer: the enemy is down.
                float freq = (u < 0.4f ? 660.0f - 300.0f * (u / 0.4f) : 880.0f) * d.pitch;
                phase += freq * dt;
                // Pluck is given the time since the second note began, so that note gets its own
                // attack.
                s = Square(phase) * 0.45f * (u < 0.4f ? 1.0f : Pluck(t - 0.4f * length, 14.0f));
                break;
            }
            case SynthKind::Win: {
                // A rising major arpeggio, the top note held.
                static constexpr int kNotes[] = {3, 7, 10, 15};  // C5 E5 G5 C6
                // The first three notes take a fifth of the length each. The cap gives the last
                // one the remaining two fifths: u = 0.5 picks note 2, and u = 0.9 would pick 4 but
                // stays at 3.
                const int n = std::min(3, int(u * 5.0f));
                const float start = float(n) * length / 5.0f;
                phase += NoteHz(kNotes[n]) * d.pitch * dt;
                s = (Triangle(phase) * 0.7f + Square(phase) * 0.15f) * Pluck(t - start, n == 3 ? 3.0f : 8.0f);
                break;
            }
            case SynthKind::Loss: {
                // A falling minor line that sags at the end.
                static constexpr int kNotes[] = {-2, -6, -9};  // G4 Eb4 C4
                // Two notes of a quarter each, then the last for half the length.
                const int n = std::min(2, int(u * 4.0f));
                const float start = float(n) * length / 4.0f;
                // The drop is 12% per second: at the default 1.1 s the last note lasts 0.55 s and
                // ends about 6.6% flat.
                const float sag = n == 2 ? 1.0f - 0.12f * (t - start) : 1.0f;
                phase += NoteHz(kNotes[n]) * sag * d.pitch * dt;
                s = Triangle(phase) * 0.8f * Pluck(t - start, n == 2 ? 2.5f : 7.0f);
                break;
            }
            case SynthKind::Music: {
                // Four bars of a soft bass and an arpeggio over Am F C G, sixteen steps a bar. Every note
                // ends before its step does, so the phrase loops without a click.
                static constexpr int kRoots[] = {-24, -28, -21, -26};  // A2 F2 C3 G2
                static constexpr int kArp[] = {0, 7, 12, 15, 12, 7, 3, 7};
                const float bar = length / 4.0f, step = bar / 16.0f;
                // The caps here and on k keep rounding near the end of a bar or clip from indexing
                // past the tables. At the default 8 s a bar is 2 s and a step 0.125 s.
                const int b = std::min(3, int(t / bar));
                const int k = std::min(15, int((t - float(b) * bar) / step));
                const float inStep = t - float(b) * bar - float(k) * step;
                // Bass notes restart every half bar. Their sine runs on bassT, so each begins at
                // zero.
                const float bassT = std::fmod(t, bar / 2.0f);
                const float bassHz = NoteHz(kRoots[b]) * d.pitch;
                // Two octaves above the bass root, plus the pattern's offset; the eight offsets
                // play twice a bar.
                const float arpHz = NoteHz(kRoots[b] + 24 + kArp[k % 8]) * d.pitch;
                // Brings the final 5 ms down to silence.
                const float endFade = std::min(1.0f, (length - t) * 200.0f);
                // Each part is multiplied by a rise from Pluck and a 2.5 ms fall before its next
                // note, so neither end jumps.
                s = (std::sin(2 * kPi * bassHz * bassT) * 0.5f * Pluck(bassT, 2.0f) *
                         std::min(1.0f, (bar / 2.0f - bassT) * 400.0f) +
                     Triangle(arpHz * inStep) * 0.25f * Pluck(inStep, 9.0f) *
                         std::min(1.0f, (step - inStep) * 400.0f)) *
                    endFade;
                break;
            }
        }
        // Some mixes can exceed full scale: the gunshot's two parts peak at 0.8 and 0.6.
        clip->samples[i] = Clamp(s * d.volume, -1.0f, 1.0f);
    }
    return clip;
}

std::shared_ptr<AudioClip> Synthesize(std::string_view descriptor, std::string& error, int sampleRate) {
    SynthDescriptor d;
    if (!ParseSynthDescriptor(descriptor, d, error)) return nullptr;
    auto clip = Synthesize(d, sampleRate);
    // Replaces the bare kind name, so clips made with different settings can be told apart.
    clip->name = std::string(descriptor);
    return clip;
}

}  // namespace engine
