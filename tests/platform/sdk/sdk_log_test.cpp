/*
 * Checks how log text is put together from numbered placeholders, and that each level reaches the
 * sink with its finished text.
 */
#include <gtest/gtest.h>

#include "platform/sdk/sdk_log.hpp"

using namespace engine;

TEST(SdkLog, CompositeFormattingFillsPlaceholdersInOrder) {
    struct Case {
        const char* format;
        std::string expected;
    };
    const Case cases[] = {
        {"Fetching url: {0}", "Fetching url: http://x/?a=1"},
        {"{1} before {0}", "7 before http://x/?a=1"},
        {"{0}{0}", "http://x/?a=1http://x/?a=1"},
        {"braces {{0}} stay", "braces {0} stay"},
        {"out of range {5} and {x} and {", "out of range {5} and {x} and {"},
        {"{2} {3} {4}", "True 1.5 -3"},
    };
    // Each case gets the same five arguments, numbered 0 to 4, and ignores those it does not name.
    // {5} is one past the last, so it stays as written, and true prints as "True".
    for (const Case& c : cases) {
        EXPECT_EQ(FormatLog(c.format, std::string("http://x/?a=1"), 7, true, 1.5, -3L), c.expected)
            << c.format;
    }
}

TEST(SdkLog, WritesEachLevelToItsSink) {
    std::vector<std::pair<SdkLogLevel, std::string>> got;
    // The line is a view, so a copy is kept for the checks below.
    SdkLog log([&](SdkLogLevel level, std::string_view line) { got.emplace_back(level, std::string(line)); });
    log.Debug("d {0}", "x");
    log.Warning("w");
    log.Error("e {0}", 2);
    ASSERT_EQ(got.size(), 3u);
    EXPECT_EQ(got[0], std::make_pair(SdkLogLevel::Debug, std::string("d x")));
    EXPECT_EQ(got[1].first, SdkLogLevel::Warning);
    EXPECT_EQ(got[2].second, "e 2");
}
