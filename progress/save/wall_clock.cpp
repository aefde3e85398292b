#include "progress/save/wall_clock.hpp"

#include "platform/scene/engine.hpp"
#include "platform/text/local_date.hpp"
#include "platform/text/time_span_text.hpp"

std::chrono::system_clock::time_point WallClock::Now() {
    return engine::Engine::HasCurrent() ? engine::Time::Now() : std::chrono::system_clock::now();
}

std::int64_t WallClock::UtcTicks(std::chrono::system_clock::time_point t) {
    auto since = std::chrono::duration_cast<std::chrono::nanoseconds>(t.time_since_epoch()).count();
    return engine::text::kUnixEpochTicks + since / 100;
}

std::int64_t WallClock::NowLocalTicks() {
    std::int64_t utc = UtcTicks(Now());
    return utc + engine::text::SystemTimeZone().AtUtc(utc).ticks;
}

std::int64_t WallClock::NowKindTagged() {
    // Bit 63 marks a local date; the UTC instant goes in the low bits, as DateTime.ToBinary stores it.
    constexpr std::uint64_t kLocalKind = std::uint64_t{1} << 63;
    return static_cast<std::int64_t>(static_cast<std::uint64_t>(UtcTicks(Now())) | kLocalKind);
}

double WallClock::SecondsBetween(std::int64_t fromTicks, std::int64_t toTicks) {
    // TimeSpan.TotalSeconds multiplies by the reciprocal; dividing could differ in the last digit.
    return static_cast<double>(toTicks - fromTicks) *
           (1.0 / static_cast<double>(engine::text::kTicksPerSecond));
}
