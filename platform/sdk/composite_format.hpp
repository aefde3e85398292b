#pragma once
// Composite formatting as the publisher's SDK logger does it: "{0}", "{1}" … are replaced by the
// arguments in order, "{{" and "}}" stand for literal braces. A malformed or out-of-range placeholder is
// copied as it stands: a log line with a typo is still better than no log line.
#include <concepts>
#include <span>
#include <string>
#include <string_view>

namespace engine {

std::string CompositeFormat(std::string_view format, std::span<const std::string> args);

// Text of one argument: strings as they are, integers in decimal, doubles in their shortest round-trip
// form, booleans as True/False.
inline std::string ToLogText(std::string_view text) {
    return std::string(text);
}
inline std::string ToLogText(const char* text) {
    return text ? std::string(text) : std::string();
}
inline std::string ToLogText(bool value) {
    return value ? "True" : "False";
}
std::string ToLogText(double value);
template <std::integral T>
requires(!std::same_as<T, bool> && !std::same_as<T, char>) std::string ToLogText(T value) {
    return std::to_string(value);
}

template <typename... Args>
std::string FormatLog(std::string_view format, const Args&... args) {
    const std::string texts[] = {ToLogText(args)..., std::string()};  // the filler keeps the array non-empty
    return CompositeFormat(format, std::span<const std::string>(texts, sizeof...(Args)));
}

}  // namespace engine
