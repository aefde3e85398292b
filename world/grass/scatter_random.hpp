#pragma once
// A small seeded random stream of a patch's own (PCG32), so scattering a patch draws nothing from the
// shared stream: the same seed gives the same layout, and the match's `--seed` still decides the rest.
#include <cstdint>

class ScatterRandom {
public:
    explicit ScatterRandom(uint64_t seed) {
        inc_ = (seed << 1u) | 1u;
        Next();
        state_ += seed;
        Next();
    }
    // Uniform in [min, max], both ends possible.
    float Range(float min, float max) {
        return min + (max - min) * static_cast<float>(Next() >> 8) * (1.0f / 16777215.0f);
    }

private:
    uint32_t Next() {
        const uint64_t old = state_;
        state_ = old * 6364136223846793005ULL + inc_;
        const auto xorshifted = static_cast<uint32_t>(((old >> 18u) ^ old) >> 27u);
        const auto rot = static_cast<uint32_t>(old >> 59u);
        return (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
    }
    uint64_t state_ = 0;
    uint64_t inc_ = 1;
};
