#pragma once
// Local dates as the save records keep them: .NET ticks (100 ns since 0001-01-01 00:00:00) and the
// kind-tagged binary form of DateTime.ToBinary (UTC ticks in bits 0-61, kind "local" in bit 63).
//
// The conversions follow .NET's DateTime.ToBinary/FromBinary step for step, including what they do in
// the hour a clock change skips or repeats (both take the zone's standard offset) and the wrap-around
// of times just after year 1. The zone is a parameter so that tests can pin it.
#include <cstdint>
#include <optional>

namespace engine::text {

inline constexpr std::int64_t kMaxDateTicks = 3155378975999999999;   // 9999-12-31 23:59:59.9999999
inline constexpr std::int64_t kUnixEpochTicks = 621355968000000000;  // 1970-01-01 00:00:00

// A time zone: its offset from UTC (in ticks) at a UTC instant, and whether daylight time is on.
class TimeZone {
public:
    struct Offset {
        std::int64_t ticks = 0;
        bool daylight = false;
    };
    virtual ~TimeZone() = default;
    virtual Offset AtUtc(std::int64_t utcTicks) const = 0;
};

// The process's local zone, as the C library knows it (TZ, /etc/localtime).
class SystemTimeZone final : public TimeZone {
public:
    Offset AtUtc(std::int64_t utcTicks) const override;
};

// A zone with one offset and no clock changes.
class FixedTimeZone final : public TimeZone {
public:
    explicit FixedTimeZone(std::int64_t offsetTicks) : offset_(offsetTicks) {}
    Offset AtUtc(std::int64_t) const override { return {offset_, false}; }

private:
    std::int64_t offset_;
};

// The offset .NET applies to a local time: the one that maps back to it, or the standard offset when
// the time is skipped or repeated by a clock change.
std::int64_t OffsetOfLocal(std::int64_t localTicks, const TimeZone& zone);

// DateTime.ToBinary of a local time.
std::int64_t LocalToBinary(std::int64_t localTicks, const TimeZone& zone);
// DateTime.FromBinary of a kind-tagged local value, as local ticks; empty if the value is out of range.
// A value of another kind (UTC, unspecified) gives its ticks unchanged, as .NET does.
std::optional<std::int64_t> BinaryToLocal(std::int64_t binary, const TimeZone& zone);

// Now, as UTC ticks, as local ticks and as the kind-tagged form (DateTime.Now.ToBinary()).
std::int64_t NowUtcTicks();
std::int64_t NowLocalTicks(const TimeZone& zone);
std::int64_t NowBinary(const TimeZone& zone);

}  // namespace engine::text
