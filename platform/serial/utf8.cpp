/*
 * Decodes UTF-8 one code point at a time, and checks a whole string by decoding it front to back.
 * The decoder returns the number of bytes used, with 0 meaning empty or malformed input, and the
 * checker stops at the first 0.
 */
#include "platform/serial/detail/utf8.hpp"

#include <cstdint>

namespace engine::nrbf::detail {

int DecodeUtf8(std::string_view s, char32_t& code) {
    if (s.empty()) return 0;
    auto b0 = static_cast<std::uint8_t>(s[0]);
    if (b0 < 0x80) {
        code = b0;
        return 1;
    }
    int len = 0;
    char32_t min = 0;
    if ((b0 & 0xE0) == 0xC0) {
        len = 2, code = b0 & 0x1F, min = 0x80;
    } else if ((b0 & 0xF0) == 0xE0) {
        len = 3, code = b0 & 0x0F, min = 0x800;
    } else if ((b0 & 0xF8) == 0xF0) {
        len = 4, code = b0 & 0x07, min = 0x10000;
    } else {
        return 0;
    }
    // Checked before the loop, which would otherwise read past the end of a cut-off sequence.
    if (s.size() < static_cast<std::size_t>(len)) return 0;
    for (int i = 1; i < len; ++i) {
        auto b = static_cast<std::uint8_t>(s[i]);
        if ((b & 0xC0) != 0x80) return 0;
        code = (code << 6) | (b & 0x3F);
    }
    // A value under min is an overlong form: C0 80 decodes to 0, below 0x80.
    if (code < min || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return 0;
    return len;
}

bool IsValidUtf8(std::string_view s) {
    while (!s.empty()) {
        if (static_cast<std::uint8_t>(s[0]) < 0x80) {
            s.remove_prefix(1);
            continue;
        }
        char32_t c;
        int n = DecodeUtf8(s, c);
        if (n == 0) return false;
        s.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

}  // namespace engine::nrbf::detail
