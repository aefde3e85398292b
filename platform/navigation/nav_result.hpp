#pragma once
// The outcome of a navigation operation that can fail on bad input: a value, or a message saying what went
// wrong and where. Load-time code checks it once; nothing in the per-frame path returns one.
#include <string>
#include <utility>

namespace engine {

template <class T>
struct NavResult {
    T value{};
    std::string error;  // empty on success

    static NavResult Ok(T v) { return NavResult{std::move(v), {}}; }
    static NavResult Fail(std::string message) { return NavResult{T{}, std::move(message)}; }
    bool ok() const { return error.empty(); }
    explicit operator bool() const { return ok(); }
};

}  // namespace engine
