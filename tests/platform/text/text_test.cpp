// Expected texts are what mono 6.8 prints for the same values on this machine.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <ctime>
#include <limits>

#include "platform/text/local_date.hpp"
#include "platform/text/number_text.hpp"
#include "platform/text/time_span_text.hpp"

using namespace engine::text;

namespace {

// Pins the rule that seven significant digits are kept, with exponent form for 1e7 and above and
// for 1e-5 and below. So 9999999 and 0.0001 stay plain, while 16777216 is cut to 1.677722E+07.
// Negative zero loses its sign.
TEST(Text, SingleAsMonoPrintsIt) {
    // 1234568.5 is exactly representable as a float, so it is a true tie: rounding half to even
    // would print 1234568, and the expected 1234569 rules that out. 1234567.5 rounds to 1234568
    // under either rule and could not tell them apart.
    const std::pair<float, const char*> cases[] = {
        {1.0f, "1"},
        {0.1f, "0.1"},
        {1.0f / 3.0f, "0.3333333"},
        {1e7f, "1E+07"},
        {1.5e-5f, "1.5E-05"},
        {0.0001f, "0.0001"},
        {1e-5f, "1E-05"},
        {123456789.0f, "1.234568E+08"},
        {9999999.0f, "9999999"},
        {1234567.5f, "1234568"},
        {1234568.5f, "1234569"},  // ties round away from zero
        {16777216.0f, "1.677722E+07"},
        {-1.5f, "-1.5"},
        {-0.0f, "0"},
        {3.4028235e38f, "3.402823E+38"},
        {1e-45f, "1.401298E-45"},
        {7e-45f, "7.006492E-45"},
        {1.1f, "1.1"},
        {std::numeric_limits<float>::quiet_NaN(), "NaN"},
        {std::numeric_limits<float>::infinity(), "Infinity"},
        {-std::numeric_limits<float>::infinity(), "-Infinity"},
    };
    for (auto [v, want] : cases) EXPECT_EQ(SingleText(v), want) << want;
}

TEST(Text, DoubleAsMonoPrintsIt) {
    // Doubles keep fifteen significant digits. 0.1 + 0.2 is stored as slightly more than 0.3, and
    // the excess falls past the fifteenth digit. 9.999999999999999e14 has sixteen nines, so
    // rounding carries it to 1E+15: the choice between plain and exponent form has to follow the
    // rounding. 1000000000000025 is a tie in its last digit and goes up to ...03, where half to
    // even would give ...02.
    const std::pair<double, const char*> cases[] = {
        {1.0, "1"},
        {0.1, "0.1"},
        {1.0 / 3.0, "0.333333333333333"},
        {1e15, "1E+15"},
        {1e14, "100000000000000"},
        {1e-5, "1E-05"},
        {1e-4, "0.0001"},
        {123456789012345678.0, "1.23456789012346E+17"},
        {1000000000000005.0, "1.00000000000001E+15"},
        {1000000000000025.0, "1.00000000000003E+15"},
        {123456789012345.5, "123456789012346"},
        {0.1 + 0.2, "0.3"},
        {9.999999999999999e14, "1E+15"},
        {-2.5e-7, "-2.5E-07"},
        {1.0 / 7, "0.142857142857143"},
        {59.99999999, "59.99999999"},
        {-0.0, "0"},
        {5e-324, "4.94065645841247E-324"},
        {1.7976931348623157e308, "1.79769313486232E+308"},
        {std::nan(""), "NaN"},
        {-std::numeric_limits<double>::infinity(), "-Infinity"},
    };
    for (auto [v, want] : cases) EXPECT_EQ(DoubleText(v), want) << want;
}

TEST(Text, GroupedWholeNumbers) {
    EXPECT_EQ(GroupedText(std::int64_t{0}), "0");
    EXPECT_EQ(GroupedText(std::int64_t{-999}), "-999");
    EXPECT_EQ(GroupedText(std::int64_t{1000}), "1,000");
    EXPECT_EQ(GroupedText(std::int64_t{1234567}), "1,234,567");
    // The smallest 64-bit value has no positive counterpart, so an implementation that negates
    // first and groups the digits afterwards would overflow here.
    EXPECT_EQ(GroupedText(std::numeric_limits<std::int64_t>::min()), "-9,223,372,036,854,775,808");
    // Doubles are rounded to fifteen significant digits and then to a whole number, halves away
    // from zero. That is why 0.49999999999999994 prints as 1: the first step makes it 0.5 and the
    // second lifts it. The same first step turns the tail of 1234567890123456789 into 460,000.
    // Separators come after rounding, so 999.5 gains one, and -0.4 becomes 0 without a sign.
    const std::pair<double, const char*> cases[] = {
        {0.5, "1"},
        {1.5, "2"},
        {2.5, "3"},
        {-0.4, "0"},
        {-0.5, "-1"},
        {0.49999999999999994, "1"},
        {999.5, "1,000"},
        {1e20, "100,000,000,000,000,000,000"},
        {1234567890123456789.0, "1,234,567,890,123,460,000"},
        {-1234567.5, "-1,234,568"},
        {0.04, "0"},
    };
    for (auto [v, want] : cases) EXPECT_EQ(GroupedText(v), want) << want;
}

TEST(Text, DecimalAndTimeSpans) {
    EXPECT_EQ(DecimalText(-8584866275964775808), "-8584866275964775808");
    EXPECT_EQ(DecimalText(0), "0");
    // The leftover 0.7 s is dropped, not rounded up: 125.7 s is 2 min 5.7 s and shows 02:05.
    EXPECT_EQ(MinutesSecondsText(TimeSpanFromSeconds(125.7)), "02:05");
    EXPECT_EQ(MinutesSecondsText(TimeSpanFromSeconds(3725)), "02:05");  // hours are not shown
    // The sign is dropped from the text, so a negative span reads like its positive twin.
    EXPECT_EQ(MinutesSecondsText(TimeSpanFromSeconds(-5)), "00:05");
    EXPECT_EQ(MinutesSecondsText(TimeSpanFromSeconds(-65.5)), "01:05");
    // 59.9996 s is 59999.6 ms, which rounds to 60000 ms and so to a full minute. The next case,
    // 59999.4 ms, rounds down and stays at 59 seconds.
    EXPECT_EQ(MinutesSecondsText(TimeSpanFromSeconds(59.9996)), "01:00");  // rounded to milliseconds first
    EXPECT_EQ(MinutesSecondsText(TimeSpanFromSeconds(59.9994)), "00:59");
    // Converting NaN straight to an integer is undefined in C++, so it needs its own result, zero.
    EXPECT_EQ(TimeSpanFromSeconds(std::nan("")), 0);
}

// Pins the process's zone for one test; each test runs in its own process under ctest.
class ZoneScope {
public:
    // The 1 makes setenv replace a TZ that is already set, and tzset makes the C library read the
    // new value.
    explicit ZoneScope(const char* tz) {
        ::setenv("TZ", tz, 1);
        ::tzset();
    }
    ~ZoneScope() {
        ::unsetenv("TZ");
        ::tzset();
    }
};

TEST(Text, KindTaggedDatesMatchDotNetInTheLocalZone) {
    // Declared before the zone object, so TZ is in place when that is built and stays until after
    // it is destroyed.
    ZoneScope zone("Europe/Berlin");
    SystemTimeZone local;
    // The read-back value has its own field because a local time in the skipped hour does not
    // survive the round trip.
    struct Case {
        std::int64_t localTicks;
        std::int64_t binary;
        std::int64_t readBack;
    };
    // The binary form is the UTC ticks with the top bit set. For the winter row,
    // 638409168000000000 less one hour (36000000000) is 638409132000000000, and adding the top bit
    // gives -8584962904854775808. The repeated hour is taken as standard time, one hour from UTC.
    // The skipped 02:30 is also stored with one hour, as 01:30 UTC, when summer time already
    // applies, so it reads back as 03:30.
    const Case cases[] = {
        {638409168000000000, -8584962904854775808, 638409168000000000},    // 2024-01-15 12:00, winter
        {638566416000000000, -8584805692854775808, 638566416000000000},    // 2024-07-15 12:00, summer
        {3155378940000000000, -6067993132854775808, 3155378940000000000},  // 9999-12-31 23:00
        {638655930000000000, -8584716142854775808, 638655930000000000},    // 2024-10-27 02:30, repeated hour
        {638474490000000000, -8584897582854775808, 638474526000000000},    // 2024-03-31 02:30, skipped hour
    };
    for (const Case& c : cases) {
        EXPECT_EQ(LocalToBinary(c.localTicks, local), c.binary) << c.localTicks;
        EXPECT_EQ(BinaryToLocal(c.binary, local), c.readBack) << c.localTicks;
    }
}

TEST(Text, KindTaggedDatesAtTheEdges) {
    FixedTimeZone utc(0), east(2 * 3600 * kTicksPerSecond), west(-3 * 3600 * kTicksPerSecond);
    // 0001-01-01 00:30 in UTC: the kind bit on the plain ticks. East of UTC the instant is before year
    // 1 and wraps into the top of the tick range, as .NET stores it.
    EXPECT_EQ(LocalToBinary(18000000000, utc), -9223372018854775808);
    std::int64_t wrapped = LocalToBinary(18000000000, east);
    // The mask removes the two kind bits. 00:30 less two hours is -54000000000 ticks, which wraps
    // to that far below 0x4000000000000000.
    EXPECT_EQ(wrapped & 0x3FFFFFFFFFFFFFFF, 0x4000000000000000 + 18000000000 - 72000000000);
    EXPECT_EQ(BinaryToLocal(wrapped, east), 18000000000);
    // Past 9999 in UTC: still stored, and read back with the offset of the last local time, as .NET does.
    EXPECT_EQ(BinaryToLocal(LocalToBinary(kMaxDateTicks, west), west), kMaxDateTicks);
    // With a zero offset nothing brings half a day past the last date back into range, so the
    // result is empty and not a clamped date.
    EXPECT_EQ(BinaryToLocal(
                  static_cast<std::int64_t>(0x8000000000000000ull | (kMaxDateTicks + kTicksPerDay / 2)), utc),
              std::nullopt);
    EXPECT_EQ(BinaryToLocal(0x4000000000000000 | 5, utc), 5);  // UTC kind: ticks as they are
    std::int64_t now = NowBinary(utc);
    // The local kind bit is the sign bit, so a current date is negative in this form.
    EXPECT_LT(now, 0);
    // The clock is read twice, so the two values may differ; 1e8 ticks allows ten seconds.
    EXPECT_NEAR(static_cast<double>(*BinaryToLocal(now, utc)), static_cast<double>(NowLocalTicks(utc)), 1e8);
}

}  // namespace
