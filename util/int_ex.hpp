#pragma once
// Helpers on integers: on-screen text, and sums that stop at the type's ends instead of overflowing
// (money and level numbers near the maximum must stay there, not wrap to a negative balance).
#include <cstdint>
#include <limits>
#include <string>

class IntEx {
public:
    IntEx() = delete;

    // "1st", "2nd", "3rd", "4th", "11th", "21st"; zero and negative numbers get no suffix.
    static std::string ToOrdinal(int num);

    // a + b, held within [lowest, highest] of int32.
    static constexpr std::int32_t SaturatingAdd(std::int32_t a, std::int64_t b) {
        return Saturate(static_cast<std::int64_t>(a) + Clamp64(b));
    }
    // a - b, held within int32.
    static constexpr std::int32_t SaturatingSub(std::int32_t a, std::int64_t b) {
        return Saturate(static_cast<std::int64_t>(a) - Clamp64(b));
    }
    // a * b, held within int32.
    static constexpr std::int32_t SaturatingMul(std::int32_t a, std::int32_t b) {
        return Saturate(static_cast<std::int64_t>(a) * b);
    }

private:
    static constexpr std::int64_t Clamp64(std::int64_t v) {
        // Keeps a +/- of two values inside int64; anything this far out saturates anyway.
        constexpr std::int64_t lim = std::int64_t{1} << 40;
        return v < -lim ? -lim : v > lim ? lim : v;
    }
    static constexpr std::int32_t Saturate(std::int64_t v) {
        constexpr std::int64_t lo = std::numeric_limits<std::int32_t>::min();
        constexpr std::int64_t hi = std::numeric_limits<std::int32_t>::max();
        return static_cast<std::int32_t>(v < lo ? lo : v > hi ? hi : v);
    }
};
