/*
 * Two independent scans over raw JSON text: one counts lines and columns up to an offset, the
 * other tracks bracket depth.
 */
#include "platform/json/json_text_place.hpp"

namespace engine {

std::string JsonTextPlace(std::string_view text, std::size_t byte) {
    std::size_t line = 1, column = 1;
    std::size_t i = text.starts_with("\xEF\xBB\xBF") ? 3 : 0;
    // An offset past the end gives the place just after the last character.
    for (; i < byte && i < text.size(); ++i) {
        auto c = static_cast<unsigned char>(text[i]);
        if (c == '\n') {
            ++line;
            column = 1;
        } else if ((c & 0xC0) != 0x80) {
            // Continuation bytes (10xxxxxx) are not counted, so the two bytes 0xC3 0xA9 add one
            // column.
            ++column;
        }
    }
    return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

std::size_t FirstTooDeep(std::string_view text, std::size_t maxDepth) {
    std::size_t depth = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (inString) {
            // Skips the escaped character too, so \" does not end the string.
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            // With maxDepth 2, "[[[" returns 2, the offset of the third bracket.
            if (++depth > maxDepth) return i;
        } else if ((c == ']' || c == '}') && depth > 0) {
            // The check on depth keeps an unmatched closing bracket from wrapping the unsigned
            // count.
            --depth;
        }
    }
    return text.size();
}

}  // namespace engine
