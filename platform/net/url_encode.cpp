/*
 * Encodes in one pass over the bytes, copying unreserved ones and writing any other as a percent
 * sign and two hex digits.
 */
#include "platform/net/url_encode.hpp"

namespace engine {

std::string UrlEncode(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size() * 3);
    for (char c : text) {
        // Unsigned, so a byte such as 0xE9 gives table indices 14 and 9, never a negative one.
        auto b = static_cast<unsigned char>(c);
        bool unreserved = (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z') || (b >= '0' && b <= '9') ||
                          b == '-' || b == '.' || b == '_' || b == '~';
        if (unreserved) {
            out += c;
        } else {
            out += '%';
            out += kHex[b >> 4];
            out += kHex[b & 0x0F];
        }
    }
    return out;
}

}  // namespace engine
