#pragma once
// The shared, seedable random source. The same seed gives the same sequence on every machine (PCG32, no
// library distributions, whose output differs between standard libraries).
#include <cstdint>

#include "platform/math/vec3.hpp"

namespace engine {

class Random {
public:
    static void Seed(uint64_t seed);
    // Uniform in [0, 1]; both ends are possible.
    static float Value();
    // Uniform in [min, max], both ends included.
    static float Range(float min, float max);
    // Uniform in [min, max): max excluded. Returns min when max <= min.
    static int Range(int min, int max);
    // A point inside the unit sphere (uniform by volume).
    static Vec3 InsideUnitSphere();
    static uint32_t NextUInt();
};

}  // namespace engine
