#pragma once
// Time spans as the game prints and builds them, following .NET's TimeSpan.
#include <cstdint>
#include <string>

namespace engine::text {

inline constexpr std::int64_t kTicksPerSecond = 10'000'000;
inline constexpr std::int64_t kTicksPerMinute = 60 * kTicksPerSecond;
inline constexpr std::int64_t kTicksPerDay = 24 * 60 * kTicksPerMinute;

// TimeSpan.FromSeconds: rounded to whole milliseconds, half away from zero. NaN gives 0 and values
// beyond the range saturate, where .NET would throw.
std::int64_t TimeSpanFromSeconds(double seconds);

// ToString(@"mm\:ss"): the minutes and seconds components, two digits each; hours and days are not
// shown and a negative span prints like its magnitude ("00:05" for -5 s).
std::string MinutesSecondsText(std::int64_t ticks);

}  // namespace engine::text
