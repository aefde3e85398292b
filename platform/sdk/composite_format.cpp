/*
 * Expands numbered placeholders in one left-to-right pass over the format; inserted arguments are
 * not scanned again, so braces inside them stay as they are.
 */
#include "platform/sdk/composite_format.hpp"

#include <charconv>

namespace engine {

std::string CompositeFormat(std::string_view format, std::span<const std::string> args) {
    std::string out;
    out.reserve(format.size() + 16 * args.size());
    for (std::size_t i = 0; i < format.size(); ++i) {
        char c = format[i];
        // Doubled braces are tested before placeholders, so "{{0}}" yields the text "{0}" and
        // takes no argument.
        if ((c == '{' || c == '}') && i + 1 < format.size() && format[i + 1] == c) {
            out += c;
            ++i;
            continue;
        }
        if (c == '{') {
            std::size_t close = format.find('}', i + 1);
            if (close != std::string_view::npos) {
                std::string_view digits = format.substr(i + 1, close - i - 1);
                std::size_t index = 0;
                auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), index);
                // The whole text between the braces must be a number: "{0}" passes, while "{}",
                // "{0,5}" and an index past the arguments fall through and are copied character by
                // character.
                if (!digits.empty() && ec == std::errc() && end == digits.data() + digits.size() &&
                    index < args.size()) {
                    out += args[index];
                    i = close;
                    continue;
                }
            }
        }
        out += c;
    }
    return out;
}

std::string ToLogText(double value) {
    char buffer[32];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return ec == std::errc() ? std::string(buffer, end) : std::string("?");
}

}  // namespace engine
