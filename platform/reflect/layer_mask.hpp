#pragma once
// A set of physics/render layers (bit i = layer i). Content writes it as a list of layer names.
#include <cstdint>

namespace engine {

struct LayerMask {
    uint32_t value = 0;

    // Converts both ways so masks combine with plain bit arithmetic.
    constexpr LayerMask() = default;
    constexpr LayerMask(uint32_t bits) : value(bits) {}
    constexpr operator uint32_t() const { return value; }
    constexpr LayerMask& operator|=(uint32_t bits) {
        value |= bits;
        return *this;
    }
    constexpr LayerMask& operator&=(uint32_t bits) {
        value &= bits;
        return *this;
    }

    static constexpr LayerMask All() { return {0xFFFFFFFFu}; }
    static constexpr LayerMask Of(int layer) { return {1u << layer}; }
    constexpr bool Contains(int layer) const { return (value >> layer) & 1u; }
    constexpr bool operator==(const LayerMask&) const = default;
};

}  // namespace engine
