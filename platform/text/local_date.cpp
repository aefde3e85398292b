/*
 * Converts between local ticks, UTC ticks and a tagged 64-bit form, asking a TimeZone for offsets
 * by UTC instant. A local time has no UTC instant until its offset is known, so OffsetOfLocal
 * tries candidates and checks them. LocalToBinary and BinaryToLocal share one wrap rule for
 * instants before tick 0; the Now functions start from the system clock.
 */
#include "platform/text/local_date.hpp"

#include <chrono>
#include <ctime>
#include <limits>

#include "platform/text/time_span_text.hpp"

namespace engine::text {
namespace {

constexpr std::uint64_t kLocalMask = 0x8000000000000000ull;
constexpr std::int64_t kTicksMask = 0x3FFFFFFFFFFFFFFF;
constexpr std::int64_t kTicksCeiling = 0x4000000000000000;
constexpr std::uint64_t kKindMask = 0xC000000000000000ull;

// Division in C++ truncates toward zero, but one tick before 1970 must fall in second -1, not 0.
std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
    std::int64_t q = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

}  // namespace

TimeZone::Offset SystemTimeZone::AtUtc(std::int64_t utcTicks) const {
    std::int64_t seconds = FloorDiv(utcTicks - kUnixEpochTicks, kTicksPerSecond);
    auto t = static_cast<std::time_t>(seconds);
    std::tm local{};
    if (!localtime_r(&t, &local)) return {};
    return {static_cast<std::int64_t>(local.tm_gmtoff) * kTicksPerSecond, local.tm_isdst > 0};
}

std::int64_t OffsetOfLocal(std::int64_t localTicks, const TimeZone& zone) {
    // A clock change moves the offset; the offsets a day either side are the two candidates.
    TimeZone::Offset before = zone.AtUtc(localTicks - kTicksPerDay);
    TimeZone::Offset after = zone.AtUtc(localTicks + kTicksPerDay);
    // An offset fits if the instant it yields has that same offset. Clocks going from +1 to +2 at
    // 01:00 UTC skip 02:30: +1 gives 01:30 UTC, already +2, and +2 gives 00:30, still +1, so
    // neither fits.
    auto maps = [&](const TimeZone::Offset& o) { return zone.AtUtc(localTicks - o.ticks).ticks == o.ticks; };
    bool beforeFits = maps(before), afterFits = maps(after);
    if (before.ticks == after.ticks)
        return beforeFits ? before.ticks : zone.AtUtc(localTicks - before.ticks).ticks;
    if (beforeFits != afterFits) return beforeFits ? before.ticks : after.ticks;
    // Repeated (both fit) or skipped (neither fits): the standard offset.
    return before.daylight ? after.ticks : before.ticks;
}

std::int64_t LocalToBinary(std::int64_t localTicks, const TimeZone& zone) {
    std::int64_t stored = localTicks - OffsetOfLocal(localTicks, zone);
    // Local tick 0 at +1 h comes to -36,000,000,000; adding 2^62 keeps the sign out of the two
    // kind bits.
    if (stored < 0) stored += kTicksCeiling;
    return static_cast<std::int64_t>(static_cast<std::uint64_t>(stored) | kLocalMask);
}

std::optional<std::int64_t> BinaryToLocal(std::int64_t binary, const TimeZone& zone) {
    auto bits = static_cast<std::uint64_t>(binary);
    std::int64_t ticks = binary & kTicksMask;
    if ((bits & kKindMask) != kLocalMask) {
        if (ticks > kMaxDateTicks) return std::nullopt;
        return ticks;
    }
    // Undoes that wrap: the top day of the 62-bit range stands for instants before tick 0.
    if (ticks > kTicksCeiling - kTicksPerDay) ticks -= kTicksCeiling;
    std::int64_t offset;
    // Instants outside the date range take the offset of the nearest end.
    if (ticks < 0)
        offset = OffsetOfLocal(0, zone);
    else if (ticks > kMaxDateTicks)
        offset = OffsetOfLocal(kMaxDateTicks, zone);
    else
        offset = zone.AtUtc(ticks).ticks;
    ticks += offset;
    if (ticks < 0) ticks += kTicksPerDay;
    if (ticks < 0 || ticks > kMaxDateTicks) return std::nullopt;
    return ticks;
}

std::int64_t NowUtcTicks() {
    auto since = std::chrono::system_clock::now().time_since_epoch();
    return kUnixEpochTicks + std::chrono::duration_cast<std::chrono::nanoseconds>(since).count() / 100;
}

std::int64_t NowLocalTicks(const TimeZone& zone) {
    std::int64_t utc = NowUtcTicks();
    return utc + zone.AtUtc(utc).ticks;
}

std::int64_t NowBinary(const TimeZone&) {
    // DateTime.Now remembers which side of a repeated hour it is on; taking the UTC instant directly
    // gives the same bits without the local round trip.
    return static_cast<std::int64_t>(static_cast<std::uint64_t>(NowUtcTicks()) | kLocalMask);
}

}  // namespace engine::text
