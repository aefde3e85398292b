/*
 * Formats floats and vectors with std::to_chars, which ignores the locale.
 */
#include "util/debug_ex.hpp"

#include <charconv>

namespace {
template <class F>
std::string Shortest(F value) {
    // Ample: a double's shortest form needs at most 24 characters.
    char buffer[64];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    // to_chars adds no terminator, hence the explicit end.
    return std::string(buffer, result.ptr);
}
}  // namespace

std::string DebugEx::Text(float value) {
    return Shortest(value);
}
std::string DebugEx::Text(double value) {
    return Shortest(value);
}
std::string DebugEx::Text(engine::Vec2 v) {
    return "(" + Shortest(v.x) + ", " + Shortest(v.y) + ")";
}
std::string DebugEx::Text(engine::Vec3 v) {
    return "(" + Shortest(v.x) + ", " + Shortest(v.y) + ", " + Shortest(v.z) + ")";
}
