#pragma once
// Quick tracing: every argument becomes its own debug log line, in order.
#include <concepts>
#include <sstream>
#include <string>
#include <string_view>
#include <type_traits>

#include "platform/core/log.hpp"
#include "platform/math/vec2.hpp"
#include "platform/math/vec3.hpp"

class DebugEx {
public:
    DebugEx() = delete;

    template <class... Args>
    static void Trace(const Args&... args) {
        (engine::Log::Debug(Text(args)), ...);
    }

    // How one argument reads in the log. Floats use the shortest text that reads back the same value.
    static std::string Text(std::string_view text) { return std::string(text); }
    static std::string Text(const char* text) { return text ? std::string(text) : std::string("Null"); }
    static std::string Text(bool value) { return value ? "True" : "False"; }
    static std::string Text(char value) { return std::string(1, value); }
    static std::string Text(float value);
    static std::string Text(double value);
    static std::string Text(engine::Vec2 v);
    static std::string Text(engine::Vec3 v);
    template <std::integral T>
    requires(!std::same_as<T, bool> && !std::same_as<T, char>) static std::string Text(T value) {
        return std::to_string(value);
    }
    // Anything else that can be streamed.
    template <class T>
    requires(!std::is_arithmetic_v<T> && !std::is_convertible_v<const T&, std::string_view> &&
             requires(std::ostream & os, const T& v) { os << v; }) static std::string Text(const T& value) {
        std::ostringstream os;
        os << value;
        return os.str();
    }
};
