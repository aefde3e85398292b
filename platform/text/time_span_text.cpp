/*
 * Builds tick counts from seconds and prints their minutes and seconds parts.
 */
#include "platform/text/time_span_text.hpp"

#include <cmath>
#include <cstdio>
#include <limits>

namespace engine::text {

std::int64_t TimeSpanFromSeconds(double seconds) {
    if (std::isnan(seconds)) return 0;
    // The cast below truncates, so the added half does the rounding: -1.2346 s gives -1235.1, then
    // -1235 ms.
    double millis = seconds * 1000.0 + (seconds >= 0 ? 0.5 : -0.5);
    // Bounds the milliseconds so that the final multiplication by 10,000 cannot overflow.
    constexpr double limit = static_cast<double>(std::numeric_limits<std::int64_t>::max() / 10'000);
    if (millis >= limit) return std::numeric_limits<std::int64_t>::max() / 10'000 * 10'000;
    if (millis <= -limit) return std::numeric_limits<std::int64_t>::min() / 10'000 * 10'000;
    return static_cast<std::int64_t>(millis) * 10'000;
}

// 3,725 s is 62 min 5 s and prints "02:05".
std::string MinutesSecondsText(std::int64_t ticks) {
    // Components of a negative span are negative; the custom format prints their magnitude.
    std::int64_t minutes = ticks / kTicksPerMinute % 60;
    std::int64_t seconds = ticks / kTicksPerSecond % 60;
    char buf[32];
    std::snprintf(buf, sizeof buf, "%02d:%02d", static_cast<int>(std::llabs(minutes)),
                  static_cast<int>(std::llabs(seconds)));
    return buf;
}

}  // namespace engine::text
