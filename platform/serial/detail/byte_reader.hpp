#pragma once
// Bounds-checked little-endian reads over a byte span. A failed read leaves the value untouched and
// returns false; the caller reports it with the offset.
#include <bit>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>

namespace engine::nrbf::detail {

class ByteReader {
public:
    explicit ByteReader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

    std::size_t Offset() const { return pos_; }
    std::size_t Remaining() const { return bytes_.size() - pos_; }

    bool U8(std::uint8_t& v) {
        if (Remaining() < 1) return false;
        v = bytes_[pos_++];
        return true;
    }
    template <class T>
    bool Fixed(T& v) {
        static_assert(std::endian::native == std::endian::little);
        if (Remaining() < sizeof(T)) return false;
        std::memcpy(&v, bytes_.data() + pos_, sizeof(T));
        pos_ += sizeof(T);
        return true;
    }
    // The 7-bit length prefix: at most five bytes, at most 2^31 - 1.
    enum class LengthFault { None, Truncated, TooLong, Negative };
    LengthFault Length(std::uint32_t& n) {
        std::uint32_t value = 0;
        for (int i = 0; i < 5; ++i) {
            std::uint8_t b;
            if (!U8(b)) return LengthFault::Truncated;
            if (i == 4 && b > 0x07) return b > 0x0F ? LengthFault::TooLong : LengthFault::Negative;
            value |= static_cast<std::uint32_t>(b & 0x7F) << (7 * i);
            if (!(b & 0x80)) {
                n = value;
                return LengthFault::None;
            }
        }
        return LengthFault::TooLong;
    }
    bool Bytes(std::size_t n, std::string& out) {
        if (Remaining() < n) return false;
        out.assign(reinterpret_cast<const char*>(bytes_.data() + pos_), n);
        pos_ += n;
        return true;
    }

private:
    std::span<const std::uint8_t> bytes_;
    std::size_t pos_ = 0;
};

}  // namespace engine::nrbf::detail
