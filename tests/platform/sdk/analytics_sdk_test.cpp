/*
 * Exercises the analytics SDK against a real file in a scratch folder and parses what it wrote
 * back as JSON. Events go from the SDK's buffer to the file only on Flush or in the destructor, so
 * a test that reads the file has to flush or end the SDK's scope first. The fixture supplies the
 * settings, a fixed clock and a log whose lines collect in a vector, which is how warnings and
 * debug output are checked. Flush answers with an error text, and an empty one means success.
 */
#include <gtest/gtest.h>
#include "tests/support/test_folder.hpp"

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/sdk/analytics_sdk.hpp"

using namespace engine;
namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

namespace {

class AnalyticsSdkTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = test::TestFolder("arena-analytics");
        // Also deleted before the test, because a run that was killed never reaches TearDown and
        // its old lines would be counted here.
        fs::remove_all(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    AnalyticsSdkSettings Settings() {
        AnalyticsSdkSettings s;
        // Nothing in the fixture creates the data folder, so a flush into a fresh folder also
        // relies on the SDK making it.
        s.eventLogPath = dir / "data" / "events.jsonl";
        // A constant time gives every line the same "time" value, which lets whole lines be
        // compared as text.
        s.clock = [] { return std::int64_t{1700000000000}; };
        return s;
    }
    // Returns the parsed lines in file order, or nothing when the file does not exist. Bad lines
    // are left out of the result, so a size check after them fails too.
    std::vector<Json> ReadLog() {
        std::vector<Json> out;
        std::ifstream in(dir / "data" / "events.jsonl");
        for (std::string line; std::getline(in, line);) {
            // With exceptions turned off, bad JSON comes back as a discarded value, so the test
            // can report the offending line and go on.
            Json parsed = Json::parse(line, nullptr, false);
            EXPECT_FALSE(parsed.is_discarded()) << line;
            if (!parsed.is_discarded()) out.push_back(std::move(parsed));
        }
        return out;
    }

    fs::path dir;
    std::vector<std::string> logLines;
    // The text is only a view, so it is copied into the vector. Declared after logLines, which the
    // callback writes to, so the log is destroyed first.
    SdkLog log{[this](SdkLogLevel, std::string_view text) { logLines.emplace_back(text); }};
};

}  // namespace

TEST_F(AnalyticsSdkTest, EventsReachTheLogOnlyWhenFlushedOneJsonLineEach) {
    AnalyticsSdk sdk(Settings(), log);
    sdk.Initialise();
    sdk.DesignEvent("GameLaunched");
    sdk.DesignEvent("Session:0:Started", 1.5f);
    sdk.ProgressionEvent(ProgressionStatus::Fail, "Level 3");
    // The quotes and the newline must be escaped in the file: a raw newline would split this
    // record over two lines and ReadLog would fail on the pieces.
    sdk.ResourceEvent(ResourceFlow::Sink, "Virtual", 250.0f, "Purchase", "Gun \"Mk2\"\n");
    EXPECT_FALSE(fs::exists(dir / "data" / "events.jsonl"));  // nothing on disk between flushes
    EXPECT_GT(sdk.BufferedBytes(), 0u);

    EXPECT_EQ(sdk.Flush(), "");
    EXPECT_EQ(sdk.BufferedBytes(), 0u);
    std::vector<Json> lines = ReadLog();
    // Four events plus the line that Initialise records itself.
    ASSERT_EQ(lines.size(), 5u);
    // The parser keeps keys in file order, so comparing the dump pins the order of the fields as
    // well as their values.
    EXPECT_EQ(lines[0].dump(), R"({"seq":1,"time":1700000000000,"category":"initialise"})");
    EXPECT_EQ(lines[1].dump(),
              R"({"seq":2,"time":1700000000000,"category":"design","event_id":"GameLaunched"})");
    // 1.5 and 250 are exact in a float, so comparing them as doubles needs no tolerance.
    EXPECT_EQ(lines[2]["value"].get<double>(), 1.5);
    EXPECT_EQ(lines[3]["status"], "fail");
    EXPECT_EQ(lines[3]["progression"], "Level 3");
    EXPECT_EQ(lines[4]["flow"], "sink");
    EXPECT_EQ(lines[4]["amount"].get<double>(), 250.0);
    EXPECT_EQ(lines[4]["item_id"], "Gun \"Mk2\"\n");
    EXPECT_TRUE(logLines.empty());
}

TEST_F(AnalyticsSdkTest, LaterRunsAppendAndTheDestructorFlushes) {
    {
        // Neither run calls Flush: each file write here comes from the destructor at the end of
        // the block.
        AnalyticsSdk first(Settings(), log);
        first.Initialise();
        first.DesignEvent("a");
    }
    {
        AnalyticsSdk second(Settings(), log);
        second.Initialise();
        second.ResourceEvent(ResourceFlow::Source, "Virtual", 5.0f, "Collect", "Drop");
    }
    std::vector<Json> lines = ReadLog();
    // Two lines per run, the initialisation at 0 and 2 and the events at 1 and 3. A second run
    // that replaced the file would leave only two.
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[1]["event_id"], "a");
    EXPECT_EQ(lines[3]["flow"], "source");
    EXPECT_EQ(lines[3]["seq"], 2);  // numbered per run
}

TEST_F(AnalyticsSdkTest, DebugLogsInsteadOfRecording) {
    AnalyticsSdkSettings settings = Settings();
    settings.debug = true;
    AnalyticsSdk sdk(settings, log);
    sdk.Initialise();
    sdk.ProgressionEvent(ProgressionStatus::Start, "Level 0");
    // In debug mode an event never enters the buffer, so the flush below succeeds with nothing to
    // write and creates no file.
    EXPECT_EQ(sdk.BufferedBytes(), 0u);
    EXPECT_EQ(sdk.Flush(), "");
    EXPECT_FALSE(fs::exists(dir / "data" / "events.jsonl"));
    // Initialise logs a line as well and takes number 1, so the progression event carries number
    // 2.
    ASSERT_EQ(logLines.size(), 2u);
    EXPECT_EQ(logLines[1],
              R"([Analytics SDK] {"seq":2,"time":1700000000000,"category":"progression","status":"start",)"
              R"("progression":"Level 0"})");
}

TEST_F(AnalyticsSdkTest, DropsEventsBeforeInitialiseAndBeyondTheBuffer) {
    AnalyticsSdkSettings settings = Settings();
    settings.maxBufferedBytes = 300;
    AnalyticsSdk sdk(settings, log);
    sdk.DesignEvent("early");
    sdk.DesignEvent("early again");
    EXPECT_EQ(sdk.DroppedEvents(), 2u);
    EXPECT_EQ(logLines.size(), 1u);  // warned once

    sdk.Initialise();
    // Even without its value field such a line takes 79 bytes, so ten need at least 790 and cannot
    // fit in 300. The first ones are kept and the rest dropped.
    for (int i = 0; i < 10; ++i) sdk.DesignEvent("Levels:" + std::to_string(i) + ":Started", 1.0f);
    EXPECT_LE(sdk.BufferedBytes(), 300u);
    EXPECT_GT(sdk.DroppedEvents(), 2u);
    // The full buffer gets one warning of its own, however many events it costs, on top of the one
    // for the early events.
    EXPECT_EQ(logLines.size(), 2u);
    EXPECT_EQ(sdk.Flush(), "");
    // EventsRecorded counts what entered the buffer, the initialisation included and the dropped
    // events not.
    EXPECT_EQ(ReadLog().size(), sdk.EventsRecorded());
}

TEST_F(AnalyticsSdkTest, AFailedFlushKeepsTheEventsForTheNextTry) {
    AnalyticsSdk sdk(Settings(), log);
    sdk.Initialise();
    sdk.DesignEvent("kept");
    // A folder where the file should be makes the append fail.
    fs::create_directories(dir / "data" / "events.jsonl");
    std::string error = sdk.Flush();
    EXPECT_NE(error.find("events.jsonl"), std::string::npos) << error;
    EXPECT_GT(sdk.BufferedBytes(), 0u);

    // The folder is empty, so a plain remove is enough to clear the way for the retry.
    fs::remove(dir / "data" / "events.jsonl");
    EXPECT_EQ(sdk.Flush(), "");
    // Exactly two lines: the failed try neither lost the events nor left them to be written twice.
    ASSERT_EQ(ReadLog().size(), 2u);
    EXPECT_EQ(ReadLog()[1]["event_id"], "kept");
}

// A line torn by a crash mid-write is cut off before the next lines go in, so every line stays a record.
TEST_F(AnalyticsSdkTest, ATornLastLineIsRemovedBeforeAppending) {
    fs::create_directories(dir / "data");
    // The temporary stream closes at the end of this statement, so the bytes are in the file
    // before the SDK opens it.
    std::ofstream(dir / "data" / "events.jsonl", std::ios::binary)
        << "{\"seq\":1,\"whole\":true}\n{\"seq\":2,\"tor";
    AnalyticsSdk sdk(Settings(), log);
    sdk.Initialise();
    sdk.DesignEvent("after");
    EXPECT_EQ(sdk.Flush(), "");
    std::vector<Json> lines = ReadLog();  // fails on any line that is not JSON
    // The whole old line, the initialisation and the event. Had the torn piece stayed, the
    // initialisation would be glued to it and the line would not parse.
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0]["whole"], true);
    EXPECT_EQ(lines[2]["event_id"], "after");
}
