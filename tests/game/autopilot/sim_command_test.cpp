// `arena sim` across processes and machines: any number of jobs, and the merge of any set of shards,
// give the same table and the same JSON lines as one job playing the whole run; a merge refuses input
// it cannot trust and names the file and line.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "tests/support/arena_command.hpp"
#include "tests/support/test_folder.hpp"

namespace {

namespace fs = std::filesystem;

class SimCommand : public ::testing::Test {
protected:
    void SetUp() override {
        if (!fs::exists(test::ArenaExecutable()))
            GTEST_SKIP() << "no executable at " << test::ArenaExecutable();
        dir = test::TestFolder("arena-sim");
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    // The table and the JSON lines of one run.
    std::pair<std::string, std::string> Sim(const std::string& args, const std::string& name) {
        const fs::path out = dir / (name + ".jsonl");
        test::CommandResult r = test::RunArenaCommand("sim " + args + " --out " + out.string(), dir);
        EXPECT_EQ(r.code, 0) << r.err;
        return {r.out, test::ReadText(out)};
    }
    fs::path dir;
};

TEST_F(SimCommand, JobsAndMergedShardsGiveTheRowsOfOneJob) {
    const std::string run = "--levels 1-2 --seeds 3-5";
    const auto one = Sim(run + " --jobs 1", "one");
    ASSERT_EQ(test::ReadTextLines(dir / "one.jsonl").size(), 6u);
    EXPECT_EQ(Sim(run + " --jobs 4", "four"), one);

    // Three shards of the same run, merged in a shuffled order.
    for (int k = 1; k <= 3; ++k)
        Sim(run + " --jobs 2 --shard " + std::to_string(k) + "/3", "s" + std::to_string(k));
    EXPECT_EQ(test::ReadTextLines(dir / "s2.jsonl").size(), 2u);
    const fs::path merged = dir / "merged.jsonl";
    test::CommandResult m =
        test::RunArenaCommand("sim merge " + (dir / "s3.jsonl").string() + " " + (dir / "s1.jsonl").string() +
                                  " " + (dir / "s2.jsonl").string() + " --out " + merged.string(),
                              dir);
    ASSERT_EQ(m.code, 0) << m.err;
    EXPECT_EQ(m.out, one.first);
    EXPECT_EQ(test::ReadText(merged), one.second);

    // One line per match with what balancing reads.
    const auto line = nlohmann::json::parse(test::ReadTextLines(dir / "one.jsonl").front());
    for (const char* key : {"level", "mode", "seed", "pilot", "won", "seconds", "user_kills", "bot_kills",
                            "money", "kills_by_gun", "deaths_by_gun"})
        EXPECT_TRUE(line.contains(key)) << key << " in " << line.dump();
    EXPECT_EQ(line["level"], 1);
    EXPECT_EQ(line["seed"], 3);
    int kills = 0;
    for (const auto& [gun, n] : line["kills_by_gun"].items()) kills += n.get<int>();
    EXPECT_EQ(kills, line["user_kills"].get<int>() + line["bot_kills"].get<int>());
}

TEST_F(SimCommand, MergeRefusesWhatItCannotTrustNamingFileAndLine) {
    const std::string good =
        R"({"level":1,"mode":"stage","place":0,"seed":1,"pilot":"autopilot","decided":true,"won":true,)"
        R"("seconds":20.5,"user_kills":2,"bot_kills":0,"money":40,"kills_by_gun":{"Pistol":2},)"
        R"("kill_seconds_by_gun":{"Pistol":20.5},"deaths_by_gun":{},"errors":[]})";
    std::string noMoney = good;
    noMoney.replace(noMoney.find(R"("money":40,)"), 11, "");
    std::string textSeed = good;
    textSeed.replace(textSeed.find(R"("seed":1)"), 8, R"("seed":"one")");
    struct Case {
        const char* name;
        std::string second;  // line 2 of b.jsonl; a.jsonl holds `good`
        std::string named;
    };
    const Case cases[] = {
        {"not json", "{level", "b.jsonl:2: not a JSON object"},
        {"a column missing", noMoney, "b.jsonl:2: no \"money\""},
        {"a column of the wrong type", textSeed, "b.jsonl:2: \"seed\" has the wrong type"},
        {"the same match twice", good, "level 1 seed 1 is in "},
    };
    std::string other = good;
    other.replace(other.find(R"("seed":1)"), 8, R"("seed":2)");
    std::ofstream(dir / "a.jsonl") << good << "\n";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::ofstream(dir / "b.jsonl") << other << "\n" << c.second << "\n";
        test::CommandResult r = test::RunArenaCommand(
            "sim merge " + (dir / "a.jsonl").string() + " " + (dir / "b.jsonl").string(), dir);
        EXPECT_EQ(r.code, 1);
        EXPECT_NE(r.err.find(c.named), std::string::npos) << r.err;
        EXPECT_TRUE(r.out.empty()) << "no table from a refused merge: " << r.out;
    }
}

}  // namespace
