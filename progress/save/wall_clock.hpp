#pragma once
// "Now" for the save records, the analytics bookkeeping and the ad spacing: the engine's wall clock, which
// headless and in tests advances with the simulated frames, as .NET ticks in the forms the records keep.
// Outside a running engine (the save tool) it is the machine's clock.
#include <chrono>
#include <cstdint>

class WallClock {
public:
    static std::chrono::system_clock::time_point Now();
    // 100 ns ticks since 0001-01-01 of the local date and time (no kind bits).
    static std::int64_t NowLocalTicks();
    // The kind-tagged local date of now, as DateTime.Now.ToBinary() gives it.
    static std::int64_t NowKindTagged();
    // TimeSpan.TotalSeconds of the span between two tick counts.
    static double SecondsBetween(std::int64_t fromTicks, std::int64_t toTicks);

    static std::int64_t UtcTicks(std::chrono::system_clock::time_point t);
};
