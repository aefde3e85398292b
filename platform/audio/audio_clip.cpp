/*
 * Reads WAV data into interleaved float samples. LoadWav reads the whole file and hands the bytes
 * to FromWav, which walks the chunks to find the format and the data, checks them, and converts
 * each value through Sample. A failure returns null and puts one line in `error`.
 */
#include "platform/audio/audio_clip.hpp"

#include <cstring>
#include <fstream>
#include <iterator>

namespace engine {

namespace {

// Built byte by byte, because WAV is little-endian and chunk fields may sit at unaligned
// addresses.
uint32_t U32(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
uint16_t U16(const uint8_t* p) {
    return uint16_t(p[0] | p[1] << 8);
}

float Sample(const uint8_t* p, int bits, bool isFloat) {
    if (isFloat) {
        float f;
        // Copied rather than cast, since the sample may not be aligned for a float.
        std::memcpy(&f, p, 4);
        return f;
    }
    switch (bits) {
        // 8-bit WAV samples are unsigned with silence at 128: 0 becomes -1 and 255 about 0.992.
        case 8:
            return (float(p[0]) - 128.0f) / 128.0f;
        case 16:
            return float(int16_t(U16(p))) / 32768.0f;
        // The three bytes go into the top of a 32-bit word so that their sign bit becomes its sign
        // bit: 0x800000 gives -1.
        case 24:
            return float(int32_t(uint32_t(p[0]) << 8 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 24)) /
                   2147483648.0f;
        default:
            return float(int32_t(U32(p))) / 2147483648.0f;
    }
}

}  // namespace

std::shared_ptr<AudioClip> AudioClip::LoadWav(const std::string& path, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "clip '" + path + "': cannot be opened";
        return nullptr;
    }
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto clip = FromWav(bytes, path, error);
    if (clip) clip->SetPath(path);
    return clip;
}

std::shared_ptr<AudioClip> AudioClip::FromWav(std::span<const uint8_t> b, std::string_view where,
                                              std::string& error) {
    auto fail = [&](const std::string& why) {
        error = "clip '" + std::string(where) + "': " + why;
        return nullptr;
    };
    if (b.size() < 12 || std::memcmp(b.data(), "RIFF", 4) != 0 || std::memcmp(b.data() + 8, "WAVE", 4) != 0)
        return fail("not a RIFF/WAVE file");
    int format = 0, channels = 0, rate = 0, bits = 0;
    const uint8_t* data = nullptr;
    size_t dataSize = 0;
    // The condition leaves room for a chunk header, so `body` is at most b.size() and the
    // subtraction below cannot wrap.
    for (size_t at = 12; at + 8 <= b.size();) {
        const uint8_t* chunk = b.data() + at;
        size_t size = U32(chunk + 4);
        size_t body = at + 8;
        if (size > b.size() - body) {
            if (std::memcmp(chunk, "data", 4) != 0)
                return fail("chunk at byte " + std::to_string(at) + " runs past the end");
            size = b.size() - body;  // a truncated data chunk keeps what is there
        }
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            if (size < 16) return fail("format chunk is " + std::to_string(size) + " bytes, needs 16");
            format = U16(b.data() + body);
            channels = U16(b.data() + body + 2);
            rate = int(U32(b.data() + body + 4));
            bits = U16(b.data() + body + 14);
            // The sub-format identifier starts at byte 24 of the chunk, and its first two bytes
            // hold the real format code.
            if (format == 0xFFFE && size >= 26) format = U16(b.data() + body + 24);  // extensible: sub-format
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            data = b.data() + body;
            dataSize = size;
        }
        // Chunks are padded to an even length: one at byte 12 with 5 bytes of data is followed by
        // the next at 26.
        at = body + size + (size & 1);
    }
    // The checks wait until the walk is over, so the format and data chunks may come in either
    // order.
    if (format == 0) return fail("no format chunk");
    if (format != 1 && format != 3)
        return fail("sample format " + std::to_string(format) + " (only PCM and float)");
    if (channels < 1 || channels > 2)
        return fail(std::to_string(channels) + " channels (only mono and stereo)");
    if (rate < 1000 || rate > 192000) return fail("sample rate " + std::to_string(rate));
    bool isFloat = format == 3;
    if ((isFloat && bits != 32) || (!isFloat && bits != 8 && bits != 16 && bits != 24 && bits != 32))
        return fail(std::to_string(bits) + "-bit " + (isFloat ? "float" : "PCM") + " samples");
    if (!data) return fail("no data chunk");
    auto clip = std::make_shared<AudioClip>();
    clip->name = std::string(where);
    clip->sampleRate = rate;
    clip->channels = channels;
    size_t bytesPer = size_t(bits / 8);
    // Rounds down to whole frames: 10 bytes of 16-bit stereo hold 5 values, of which 4 are kept.
    // The checks above ensure that neither divisor is zero.
    size_t count = dataSize / bytesPer / size_t(channels) * size_t(channels);
    clip->samples.resize(count);
    for (size_t i = 0; i < count; ++i) clip->samples[i] = Sample(data + i * bytesPer, bits, isFloat);
    return clip;
}

}  // namespace engine
