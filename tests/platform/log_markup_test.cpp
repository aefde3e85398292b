// Log lines carry the interface's rich-text tags: a terminal shows them as colours, anything else gets the
// plain words.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>

#include <unistd.h>

#include "platform/core/log.hpp"
#include "platform/core/log_markup.hpp"
#include "support/test_folder.hpp"

using engine::MarkupOutput;
using engine::RenderLogMarkup;

namespace {

TEST(LogMarkup, StripsKnownTagsAndKeepsEverythingElse) {
    struct Case {
        const char* text;
        const char* plain;
    } cases[] = {
        {"<color=#62316e><b>WARNING</b></color>", "WARNING"},
        {"<color=red>[Design]: </color>x <i>y", "[Design]: x y"},
        {"<size=40>big</size> and <color=#fff8>faint</color>", "big and faint"},
        {"stray </b>close", "stray close"},
        // Not our tags: kept as written.
        {"a < b, <3, <color=nope>x</span> <b", "a < b, <3, <color=nope>x</span> <b"},
    };
    for (const Case& c : cases) EXPECT_EQ(RenderLogMarkup(c.text, MarkupOutput::Plain), c.plain) << c.text;
}

TEST(LogMarkup, ATerminalSeesColoursThatEndWithTheLine) {
    const std::string warm =
        RenderLogMarkup("<color=#62316e><b>WARNING</b></color> after", MarkupOutput::TerminalColours);
    EXPECT_NE(warm.find("\x1b[38;2;98;49;110m\x1b[1mWARNING"), std::string::npos) << warm;
    EXPECT_NE(warm.find("\x1b[0m after"), std::string::npos) << warm;  // closed: plain again
    EXPECT_EQ(warm.find('<'), std::string::npos) << warm;

    // A colour left open (as the analytics prefixes leave theirs) does not leak into the next line.
    const std::string open = RenderLogMarkup("<color=#3399ff>[Design]: x", MarkupOutput::TerminalColours);
    EXPECT_EQ(open.substr(open.size() - 4), "\x1b[0m");

    // Text without tags is untouched.
    EXPECT_EQ(RenderLogMarkup("a < b", MarkupOutput::TerminalColours), "a < b");
}

TEST(LogMarkup, PrintingToAFileStripsTheTagsAndHidesDebugChatter) {
    const std::string path = test::TestFolder("arena-log").string() + ".txt";
    std::fflush(stderr);
    const int saved = ::dup(STDERR_FILENO);
    ASSERT_TRUE(std::freopen(path.c_str(), "w", stderr));
    engine::Log::Warning("<color=#62316e><b>careful</b></color>");
    engine::Log::Debug("load game");
    engine::Log::SetPrintLevel(engine::LogLevel::Debug);
    engine::Log::Debug("<b>now shown</b>");
    engine::Log::SetPrintLevel(engine::LogLevel::Warning);
    std::fflush(stderr);
    ::dup2(saved, STDERR_FILENO);
    ::close(saved);

    std::stringstream printed;
    printed << std::ifstream(path).rdbuf();
    std::remove(path.c_str());
    EXPECT_EQ(printed.str(), "warning: careful\nnow shown\n");
}

}  // namespace
