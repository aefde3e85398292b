/*
 * Turns stored tick stamps into elapsed minutes or seconds, and compares two analytics records.
 */
#include "progress/save/analytics_save.hpp"

#include "platform/text/time_span_text.hpp"

double AnalyticsSave::OfflineTimeMinutes(std::int64_t nowLocalTicks) const {
    // Without this test an unset stamp would count the whole span from tick zero. A stamp later
    // than now gives a negative result.
    if (LastOnlineTime == 0) return 0;
    // TimeSpan.TotalMinutes multiplies by the reciprocal; dividing could differ in the last digit.
    return static_cast<double>(nowLocalTicks - LastOnlineTime) *
           (1.0 / static_cast<double>(engine::text::kTicksPerMinute));
}

double AnalyticsSave::SessionLength(std::int64_t nowLocalTicks) const {
    if (SessionStartTime == 0) return 0;
    return static_cast<double>(nowLocalTicks - SessionStartTime) *
           (1.0 / static_cast<double>(engine::text::kTicksPerSecond));
}

// Includes the two times inherited from GameSaveBase. A field added to either class must be added
// here too, or records differing in it compare equal.
bool AnalyticsSave::operator==(const AnalyticsSave& o) const {
    return LastLoadTime == o.LastLoadTime && LastSaveTime == o.LastSaveTime && GameLauched == o.GameLauched &&
           GameLauchedTime == o.GameLauchedTime && NumSessions == o.NumSessions &&
           LastOnlineTime == o.LastOnlineTime && SessionStartTime == o.SessionStartTime &&
           CurrentLevelStarted == o.CurrentLevelStarted && CurrentLevelStartTime == o.CurrentLevelStartTime &&
           CurrentLevelTotalPlaytime == o.CurrentLevelTotalPlaytime;
}
