// The arena executable's autoplay and sim commands, run as a player would run them: the same seed writes
// the same record line for line, the summary comes last, and a wrong flag gets one line naming it and
// exit code 2.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include "tests/support/test_folder.hpp"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The game's executable of the same build: build/<preset>/app/arena beside build/<preset>/tests.
fs::path Arena() {
    // Starting from the running test's own path keeps the result independent of the working
    // directory.
    return fs::read_symlink("/proc/self/exe").parent_path().parent_path() / "app" / "arena";
}

struct Result {
    // Stays -1 in effect when the command did not exit normally, which no expected code matches.
    int code = -1;
    std::string err;
};

Result RunArena(const std::string& args, const fs::path& errFile) {
    // The shell splits args at spaces, so one string can carry several flags. Paths go in unquoted
    // and must hold no spaces or shell characters.
    const std::string command = Arena().string() + " " + args + " >/dev/null 2>" + errFile.string();
    const int status = std::system(command.c_str());
    Result r;
    // std::system returns a wait status, not the exit code: on Linux an exit with 2 arrives as
    // 512, and WEXITSTATUS takes the 2 back out.
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::ifstream in(errFile);
    std::stringstream text;
    text << in.rdbuf();
    r.err = text.str();
    return r;
}

// A file that cannot be opened gives an empty list, so callers check the size before they trust a
// comparison.
std::vector<std::string> ReadLines(const fs::path& file) {
    std::vector<std::string> out;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
}

// Gives each test an emptied folder for its data, records and error output, and skips the test
// where the game's executable has not been built.
class AutoplayCommand : public ::testing::Test {
protected:
    void SetUp() override {
        if (!fs::exists(Arena())) GTEST_SKIP() << "no executable at " << Arena();
        dir = test::TestFolder("arena-cmd");
        // Clears what an interrupted earlier run may have left, since TearDown did not get to it.
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    // Plays `levels` matches on a fresh data folder; the record's lines.
    std::vector<std::string> Play(const std::string& name, int seed, int levels,
                                  const std::string& extra = {}) {
        // An existing folder is accepted, so each call within a test needs its own name; a
        // repeated one would start from the data of the earlier session.
        const fs::path data = dir / name;
        fs::create_directories(data);
        const fs::path events = dir / (name + ".jsonl");
        Result r = RunArena("--headless --autoplay --levels " + std::to_string(levels) + " --seed " +
                                std::to_string(seed) + " --data-dir " + data.string() + " --events " +
                                events.string() + " " + extra,
                            dir / (name + ".err"));
        // An EXPECT, because gtest's ASSERT macros cannot be used in a function that returns a
        // value. The record is read even after a failure.
        EXPECT_EQ(r.code, 0) << r.err;
        return ReadLines(events);
    }
    fs::path dir;
};

TEST_F(AutoplayCommand, TheSameSeedWritesTheSameRecordLineForLine) {
    const auto first = Play("a", 5, 3);
    const auto second = Play("b", 5, 3);
    // Two empty records would also be equal, so the length is checked first; this also makes the
    // call to back() below valid.
    ASSERT_GT(first.size(), 20u);
    ASSERT_EQ(first.size(), second.size());
    // Stops at the first differing line and reports it counted from 1, as an editor shows it.
    for (size_t i = 0; i < first.size(); ++i) ASSERT_EQ(first[i], second[i]) << "line " << i + 1;
    // rfind with position 0 looks only at the start of the string, so this is a "starts with"
    // test.
    EXPECT_EQ(first.back().rfind("{\"summary\": {\"levels_played\": 3,", 0), 0u) << first.back();

    // Another seed is another session.
    EXPECT_NE(Play("c", 6, 3), first);

    // The pilot that sees only the screen is just as repeatable, and plays its own game.
    const auto human = Play("h1", 5, 2, "--pilot human");
    ASSERT_GT(human.size(), 10u);
    EXPECT_EQ(Play("h2", 5, 2, "--pilot human"), human);
    // Seed and level count match the human runs, which leaves the pilot as the only difference.
    EXPECT_NE(human, Play("d", 5, 2));
}

TEST_F(AutoplayCommand, AWrongFlagGetsOneLineNamingItAndExitCodeTwo) {
    struct Case {
        const char* args;
        const char* named;
    };
    // Covers values out of range or not a number, reversed ranges, a misspelt flag, a flag without
    // its value, flags that do not fit the chosen mode, and a required flag left out, which the
    // message must name all the same.
    const Case cases[] = {
        {"--headless --autoplay --levels 0", "--levels"},
        {"--headless --autoplay --levels three", "--levels"},
        {"--headless --levels 2", "--levels"},
        {"--headless --autoplay --frames 10", "--frames"},
        {"--headless --autoplay --sed 3", "--sed"},
        {"--headless --autoplay --seed", "--seed"},
        {"sim --levels 0-3 --seeds 1-2", "--levels"},
        {"sim --levels 3-1 --seeds 1-2", "--levels"},
        {"sim --levels 1-2", "--seeds"},
        {"sim --levels 1-2 --seeds 1-2 --fast", "--fast"},
        {"sim --levels 1-2 --seeds 1-2 --jobs 0", "--jobs"},
        {"sim --levels 1-2 --seeds 1-2 --shard 3/2", "--shard"},
        {"sim merge", "merge"},
        {"--headless --autoplay --pilot robot", "--pilot"},
        {"sim --levels 1-2 --seeds 1-2 --pilot robot", "--pilot"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        Result r = RunArena(c.args, dir / "err.txt");
        EXPECT_EQ(r.code, 2);
        EXPECT_NE(r.err.find(c.named), std::string::npos) << r.err;
        // Must come before the newline check: for an empty string find gives npos and size() - 1
        // wraps to the same value, so that check would pass.
        ASSERT_FALSE(r.err.empty());
        // The first newline being the last character means exactly one line: in "ab\n" it is at
        // index 2 and the size is 3.
        EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << "one line: " << r.err;
    }
}

TEST_F(AutoplayCommand, SimPrintsOneRowPerLevel) {
    const fs::path out = dir / "table.txt";
    // RunArena throws standard output away, and the table is printed there, so this test builds
    // its own command.
    const std::string command = Arena().string() + " sim --levels 1-2 --seeds 1-2 >" + out.string() + " 2>" +
                                (dir / "err.txt").string();
    ASSERT_EQ(std::system(command.c_str()), 0);
    const auto rows = ReadLines(out);
    // A heading and one row for each of the two levels; the two seeds share a row.
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].rfind("level", 0), 0u);
    // The space after the number keeps a level such as 10 from matching.
    EXPECT_EQ(rows[1].rfind("1 ", 0), 0u);
    EXPECT_EQ(rows[2].rfind("2 ", 0), 0u);
}

TEST_F(AutoplayCommand, SimRunsAreQuietButForTheirErrorsNamedByLevelAndSeed) {
    // A copy of the game whose first level hands its bots no guns: it still plays, and logs why.
    const fs::path content = dir / "content";
    fs::copy(fs::path(ARENA_SOURCE_DIR) / "content", content, fs::copy_options::recursive);
    const fs::path stage = content / "scenes" / "Stage1.json";
    std::string text;
    {
        std::ifstream in(stage);
        std::stringstream all;
        all << in.rdbuf();
        text = all.str();
    }
    const std::string guns = "\"Guns\": [\"resources/guns/Pistol.json\"]";
    const size_t at = text.find(guns);
    // Stops here if the text is not found, since replace would throw for a position of npos.
    ASSERT_NE(at, std::string::npos) << "Stage1 no longer lists its guns this way";
    text.replace(at, guns.size(), "\"Guns\": []");
    // The temporary stream closes at the end of this statement, so the edited stage is on disk
    // before the game starts.
    std::ofstream(stage) << text;

    const fs::path out = dir / "table.txt", err = dir / "err.txt";
    const std::string command = Arena().string() + " sim --levels 1 --seeds 1-2 --content " +
                                content.string() + " >" + out.string() + " 2>" + err.string();
    ASSERT_EQ(std::system(command.c_str()), 0);
    // The heading and the single row for level 1.
    EXPECT_EQ(ReadLines(out).size(), 2u);

    // Only the progress bar and one line per run for the error, however often the run logged it.
    const auto lines = ReadLines(err);
    // Index 0 counts seed 1 and index 1 seed 2. A run that repeats its error would reach 2 and a
    // silent one would stay at 0, so both must end at exactly 1.
    int perSeed[2] = {0, 0};
    for (const std::string& line : lines) {
        if (line.rfind("arena sim: [", 0) == 0) continue;  // the progress bar
        const bool named = line.find("Guns is empty") != std::string::npos;
        EXPECT_TRUE(named) << "unexpected line on stderr: " << line;
        if (line.rfind("arena sim: level 1 seed 1: error: ", 0) == 0) ++perSeed[0];
        if (line.rfind("arena sim: level 1 seed 2: error: ", 0) == 0) ++perSeed[1];
    }
    EXPECT_EQ(perSeed[0], 1) << lines.size() << " lines";
    EXPECT_EQ(perSeed[1], 1);
}

}  // namespace
