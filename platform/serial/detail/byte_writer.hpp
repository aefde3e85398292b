#pragma once
// Little-endian appends into a byte vector, the way every MS-NRBF field is stored.
#include <bit>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

namespace engine::nrbf::detail {

static_assert(std::endian::native == std::endian::little, "MS-NRBF is little-endian; so is every target");

class ByteWriter {
public:
    explicit ByteWriter(std::vector<std::uint8_t>& out) : out_(out) {}

    void U8(std::uint8_t v) { out_.push_back(v); }
    void I32(std::int32_t v) { Raw(&v, 4); }
    template <class T>
    void Fixed(T v) {
        static_assert(sizeof(T) <= 8);
        Raw(&v, sizeof(T));  // the host is little-endian, as the format
    }
    // A length-prefixed string: 7 bits of the byte count per byte, low bits first.
    void String(std::string_view s) {
        auto n = static_cast<std::uint32_t>(s.size());
        while (n >= 0x80) {
            out_.push_back(static_cast<std::uint8_t>(n | 0x80));
            n >>= 7;
        }
        out_.push_back(static_cast<std::uint8_t>(n));
        out_.insert(out_.end(), s.begin(), s.end());
    }

private:
    void Raw(const void* p, std::size_t n) {
        const auto* b = static_cast<const std::uint8_t*>(p);
        out_.insert(out_.end(), b, b + n);
    }
    std::vector<std::uint8_t>& out_;
};

}  // namespace engine::nrbf::detail
