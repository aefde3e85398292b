#include "platform/core/random.hpp"

namespace engine {

namespace {
// PCG32 state: one of the engine's documented process-wide singletons, reseeded by tests and by the app.
struct Pcg32 {
    uint64_t state = 0x853c49e6748fea9bULL;
    uint64_t inc = 0xda3e39cb94b95bdbULL;
    uint32_t Next() {
        uint64_t old = state;
        state = old * 6364136223846793005ULL + inc;
        uint32_t xorshifted = static_cast<uint32_t>(((old >> 18u) ^ old) >> 27u);
        uint32_t rot = static_cast<uint32_t>(old >> 59u);
        return (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
    }
};
Pcg32 g_rng;
}  // namespace

void Random::Seed(uint64_t seed) {
    g_rng.state = 0;
    g_rng.inc = (seed << 1u) | 1u;
    g_rng.Next();
    g_rng.state += seed;
    g_rng.Next();
}

uint32_t Random::NextUInt() {
    return g_rng.Next();
}

float Random::Value() {
    // 24 random bits over 2^24 - 1 steps: exactly representable, and both 0 and 1 can come out.
    return static_cast<float>(g_rng.Next() >> 8) * (1.0f / 16777215.0f);
}

float Random::Range(float min, float max) {
    return min + (max - min) * Value();
}

int Random::Range(int min, int max) {
    if (max <= min) return min;
    uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(max) - min);
    // Lemire's multiply-shift; the tiny bias for huge spans does not matter to the game.
    uint64_t r = (static_cast<uint64_t>(g_rng.Next()) * span) >> 32;
    return static_cast<int>(min + static_cast<int64_t>(r));
}

Vec3 Random::InsideUnitSphere() {
    for (;;) {
        Vec3 p{Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f)};
        if (p.SqrLength() <= 1.0f) return p;
    }
}

}  // namespace engine
