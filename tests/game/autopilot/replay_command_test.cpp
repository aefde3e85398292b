// Replays as a bug report uses them: a recorded autopilot session plays back to the same record line for
// line; a replay that was tampered with says at which frame it went its own way; a replay from another
// build or content is refused unless forced; and a session that cannot finish leaves its replay behind.
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/arena_command.hpp"
#include "tests/support/test_folder.hpp"

extern char** environ;

namespace {

namespace fs = std::filesystem;

// `text` with the word (letters, digits) after `marker` replaced by `with`.
std::string Replaced(std::string text, const std::string& marker, const std::string& with) {
    const size_t at = text.find(marker);
    if (at == std::string::npos) return text;
    const size_t from = at + marker.size();
    size_t to = from;
    while (to < text.size() && std::isalnum(static_cast<unsigned char>(text[to]))) ++to;
    return text.replace(from, to - from, with);
}

// What follows `marker` up to the next space or line end; empty when `marker` is not there.
std::string WordAfter(const std::string& text, const std::string& marker) {
    const size_t at = text.find(marker);
    if (at == std::string::npos) return "";
    const size_t from = at + marker.size();
    return text.substr(from, text.find_first_of(" \n", from) - from);
}

class ReplayCommand : public ::testing::Test {
protected:
    void SetUp() override {
        if (!fs::exists(test::ArenaExecutable()))
            GTEST_SKIP() << "no executable at " << test::ArenaExecutable();
        dir = test::TestFolder("arena-replay");
        fs::remove_all(dir);
        fs::create_directories(dir / "data");
    }
    void TearDown() override { fs::remove_all(dir); }
    // Records three levels of `seed` on the data folder.
    void Record(int seed = 7) {
        test::CommandResult r = test::RunArenaCommand(
            "--headless --autoplay --levels 3 --seed " + std::to_string(seed) + " --data-dir " +
                (dir / "data").string() + " --events " + (dir / "recorded.jsonl").string() + " --record " +
                (dir / "run.arenareplay").string(),
            dir);
        ASSERT_EQ(r.code, 0) << r.err;
    }
    test::CommandResult Replay(const fs::path& file, const std::string& more = "") {
        return test::RunArenaCommand(
            "replay " + file.string() + " --events " + (dir / "replayed.jsonl").string() + more, dir);
    }
    // The replay with line `lineNo` (1-based) replaced.
    fs::path Edited(const std::string& name, size_t lineNo, const std::string& line) {
        auto lines = test::ReadTextLines(dir / "run.arenareplay");
        lines.at(lineNo - 1) = line;
        std::ofstream out(dir / name);
        for (const auto& l : lines) out << l << '\n';
        return dir / name;
    }
    fs::path dir;
};

TEST_F(ReplayCommand, PlaysBackTheSameRecordLineForLine) {
    // Seed 11 is a session whose bots drift apart if the replay does not look at the world as the
    // autopilot did; seed 5 starts from the save and preferences seed 11 left.
    const std::pair<int, bool> sessions[] = {{7, true}, {11, true}, {5, false}};
    for (const auto& [seed, fresh] : sessions) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        if (fresh) fs::remove_all(dir / "data");
        fs::create_directories(dir / "data");
        Record(seed);
        test::CommandResult r = Replay(dir / "run.arenareplay");
        ASSERT_EQ(r.code, 0) << r.err;
        const auto recorded = test::ReadTextLines(dir / "recorded.jsonl");
        const auto replayed = test::ReadTextLines(dir / "replayed.jsonl");
        ASSERT_GT(recorded.size(), 20u);
        ASSERT_EQ(recorded.size(), replayed.size());
        for (size_t i = 0; i < recorded.size(); ++i) ASSERT_EQ(recorded[i], replayed[i]) << "line " << i + 1;
        EXPECT_EQ(recorded.back().rfind("{\"summary\": {\"levels_played\": 3,", 0), 0u);
    }
}

TEST_F(ReplayCommand, ATamperedReplayNamesTheFrameItWentAstray) {
    Record();
    const auto lines = test::ReadTextLines(dir / "run.arenareplay");
    // A finger moved elsewhere in the first match, and a checksum changed further on.
    size_t moveLine = 0, checkLine = 0, checkAfterMove = 0;
    for (size_t i = 1; i < lines.size(); ++i) {
        if (!moveLine && i > 150 && lines[i].rfind("i ", 0) == 0 && lines[i].find(" m ") != std::string::npos)
            moveLine = i + 1;
        if (moveLine && !checkAfterMove && lines[i].rfind("c ", 0) == 0) checkAfterMove = i + 1;
        if (lines[i].rfind("c ", 0) == 0 && i > lines.size() / 2 && !checkLine) checkLine = i + 1;
    }
    ASSERT_TRUE(moveLine && checkLine && checkAfterMove);
    // i FRAME m CODE DOWN PHASE X Y, with X pushed 60 pixels along.
    std::istringstream move(lines[moveLine - 1]);
    std::string tag, frame, kind, code, down, phase;
    float x = 0, y = 0;
    ASSERT_TRUE(move >> tag >> frame >> kind >> code >> down >> phase >> x >> y) << lines[moveLine - 1];
    const std::string pushed = "i " + frame + " m " + code + " " + down + " " + phase + " " +
                               std::to_string(x + 60.0f) + " " + std::to_string(y);
    const std::string check = lines[checkLine - 1];
    const std::string checkFrame = check.substr(2, check.find(' ', 2) - 2);
    const std::string moveCheckFrame =
        lines[checkAfterMove - 1].substr(2, lines[checkAfterMove - 1].find(' ', 2) - 2);

    struct Case {
        const char* name;
        fs::path file;
        std::string frame;  // the first checksum after the change
    };
    const Case cases[] = {
        {"a pointer event", Edited("moved.arenareplay", moveLine, pushed), moveCheckFrame},
        {"a checksum", Edited("checked.arenareplay", checkLine, "c " + checkFrame + " 0123456789abcdef"),
         checkFrame},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::CommandResult r = Replay(c.file);
        EXPECT_EQ(r.code, 3) << r.err;
        EXPECT_NE(r.err.find("desync at frame " + c.frame + ":"), std::string::npos) << r.err;
    }
}

TEST_F(ReplayCommand, AReplayFromElsewhereIsRefusedUnlessForced) {
    Record();
    const std::string header = test::ReadTextLines(dir / "run.arenareplay").front();
    const std::string otherBuild = Replaced(header, "\"build\":\"", "0000000000000000");
    const fs::path foreign = Edited("foreign.arenareplay", 1, otherBuild);
    test::CommandResult refused = Replay(foreign);
    EXPECT_EQ(refused.code, 1);
    EXPECT_NE(refused.err.find("made with build 0000000000000000"), std::string::npos) << refused.err;
    EXPECT_NE(refused.err.find("--force"), std::string::npos) << refused.err;

    // Other content: a copy with one file changed by a byte.
    const fs::path content = dir / "content";
    fs::copy(fs::path(ARENA_SOURCE_DIR) / "content", content, fs::copy_options::recursive);
    std::ofstream(content / "settings.json", std::ios::app) << "\n";
    test::CommandResult otherContent = Replay(dir / "run.arenareplay", " --content " + content.string());
    EXPECT_EQ(otherContent.code, 1);
    EXPECT_NE(otherContent.err.find("made with content"), std::string::npos) << otherContent.err;

    test::CommandResult forced = Replay(foreign, " --force");
    EXPECT_EQ(forced.code, 0) << forced.err;
    EXPECT_NE(forced.err.find("warning: the replay was made with build"), std::string::npos) << forced.err;

    struct Bad {
        std::string line1;
        std::string named;
    };
    const Bad bad[] = {
        {"{\"level\": 1}", "foreign2.arenareplay:1: not a replay"},
        {Replaced(header, "\"arena_replay\":", "9"), "replay format 9; this build reads format 1"}};
    for (const Bad& b : bad) {
        test::CommandResult r = Replay(Edited("foreign2.arenareplay", 1, b.line1));
        EXPECT_EQ(r.code, 1);
        EXPECT_NE(r.err.find(b.named), std::string::npos) << r.err;
    }
}

TEST_F(ReplayCommand, AnUndecidedMatchLeavesItsReplayNextToTheError) {
    // Guns that do no harm: nobody ever wins, and the safety limit ends the run.
    const fs::path content = dir / "content";
    fs::copy(fs::path(ARENA_SOURCE_DIR) / "content", content, fs::copy_options::recursive);
    for (const auto& gun : fs::directory_iterator(content / "templates" / "combat" / "guns")) {
        std::string text = test::ReadText(gun.path());
        text = Replaced(Replaced(text, "\"Damage\": ", "0"), "\"DamageVar\": ", "0");
        std::ofstream(gun.path()) << text;
    }
    test::CommandResult r =
        test::RunArenaCommand("--headless --autoplay --levels 1 --seed 2 --data-dir " +
                                  (dir / "data").string() + " --content " + content.string(),
                              dir);
    EXPECT_EQ(r.code, 1);
    ASSERT_NE(r.err.find("was not decided"), std::string::npos) << r.err;
    const fs::path replay = WordAfter(r.err, "its replay is ");
    ASSERT_FALSE(replay.empty()) << r.err;
    ASSERT_TRUE(fs::exists(replay));
    test::CommandResult back =
        test::RunArenaCommand("replay " + replay.string() + " --content " + content.string(), dir);
    EXPECT_EQ(back.code, 0) << back.err;
    EXPECT_NE(back.err.find("no desync"), std::string::npos) << back.err;
    fs::remove(replay);
}

}  // namespace

namespace {

TEST_F(ReplayCommand, ACrashedRunLeavesWhatItRecordedAndSaysWhere) {
    // A long session killed as a crash would kill it, half a second after its replay began.
    test::CommandResult r = test::RunCommand(
        "(" + test::ArenaExecutable().string() + " --headless --autoplay --levels 200 --seed 3 --data-dir " +
            (dir / "data").string() + " & p=$!; for i in $(seq 200); do [ -s " +
            fs::temp_directory_path().string() +
            "/arena-replay-$p.arenareplay ] && break; sleep 0.05; done; " +
            "sleep 0.5; kill -SEGV $p; wait $p)",
        dir);
    const fs::path replay = WordAfter(r.err, "died of a signal; its replay is ");
    ASSERT_FALSE(replay.empty()) << r.err;
    ASSERT_TRUE(fs::exists(replay));
    test::CommandResult back = Replay(replay);
    fs::remove(replay);
    EXPECT_EQ(back.code, 0) << back.err;
    EXPECT_NE(back.err.find("warning: the recording has no end"), std::string::npos) << back.err;
    EXPECT_NE(back.err.find("no desync"), std::string::npos) << back.err;
}

// Xvfb on a display number of the test's own, for as long as the test runs.
class PrivateDisplay {
public:
    PrivateDisplay() {
        const std::string xvfb = "/usr/bin/Xvfb";
        if (!fs::exists(xvfb)) {
            why_ = "Xvfb is not installed (scripts/install-deps.sh installs it)";
            return;
        }
        const int number = 900 + static_cast<int>(::getpid() % 90);
        display_ = ":" + std::to_string(number);
        const char* argv[] = {xvfb.c_str(),  display_.c_str(), "-screen", "0",
                              "720x1280x24", "-nolisten",      "tcp",     nullptr};
        if (posix_spawn(&pid_, xvfb.c_str(), nullptr, nullptr, const_cast<char**>(argv), environ) != 0) {
            why_ = "Xvfb could not be started";
            return;
        }
        const std::string socket = "/tmp/.X11-unix/X" + std::to_string(number);
        for (int i = 0; i < 100 && !fs::exists(socket); ++i) ::usleep(50000);
        if (!fs::exists(socket)) why_ = "Xvfb did not come up on " + display_;
    }
    ~PrivateDisplay() {
        if (pid_ > 0) {
            ::kill(pid_, SIGTERM);
            ::waitpid(pid_, nullptr, 0);
        }
    }
    bool Ready() const { return why_.empty(); }
    const std::string& Why() const { return why_; }
    const std::string& Name() const { return display_; }

private:
    pid_t pid_ = -1;
    std::string display_, why_;
};

TEST_F(ReplayCommand, AWindowRunPlaysBackWithItsOwnTimeSteps) {
    PrivateDisplay display;
    if (!display.Ready()) GTEST_SKIP() << "no display for a window: " << display.Why();
    // Four real seconds of the autopilot in the window: uneven frames, a focus change at the start. The
    // sanitiser build is told not to count what the desktop's own libraries (D-Bus, GL) never free.
    test::CommandResult shown = test::RunCommand(
        "DISPLAY=" + display.Name() + " ASAN_OPTIONS=detect_leaks=0 " + test::ArenaExecutable().string() +
            " --autoplay --frames 240 --seed 4 --data-dir " + (dir / "data").string() + " --events " +
            (dir / "recorded.jsonl").string() + " --record " + (dir / "window.arenareplay").string(),
        dir);
    if (shown.code != 0 && shown.err.find("display") != std::string::npos)
        GTEST_SKIP() << "the window did not open: " << shown.err;
    ASSERT_EQ(shown.code, 0) << shown.err;
    const std::string replay = test::ReadText(dir / "window.arenareplay");
    EXPECT_NE(replay.find("\nt 2 "), std::string::npos) << "each frame's time step";
    EXPECT_NE(replay.find("\nr "), std::string::npos) << "the window's size";

    test::CommandResult back = Replay(dir / "window.arenareplay");
    ASSERT_EQ(back.code, 0) << back.err;
    EXPECT_EQ(test::ReadText(dir / "replayed.jsonl"), test::ReadText(dir / "recorded.jsonl"));
}

}  // namespace
