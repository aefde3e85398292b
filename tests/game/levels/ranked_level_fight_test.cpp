// Each authored ladder and token level played whole by the autopilot through the real flow: the start
// screen, the match, the decision by rank, the result screen and its button. What the record says
// afterwards must agree with the save file: the level moved on only after a win, the take was paid once
// and the gun the save keeps is the one equipped before the match.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "core/autopilot/autopilot.hpp"
#include "core/autopilot/autoplay_loop.hpp"
#include "core/autopilot/match_ledger.hpp"
#include "platform/files/data_folder.hpp"
#include "progress/save/save_codec.hpp"
#include "progress/save/save_data.hpp"
#include "progress/save/save_manager.hpp"
#include "progress/save/save_tool_commands.hpp"
#include "tests/game/levels/level_fixture.hpp"

namespace {

using nlohmann::json;

class RankedFight : public test::LevelFixture, public ::testing::WithParamInterface<int> {
protected:
    void SaveStandingOn(int level, int money, const std::string& gun) {
        std::ostringstream out, err;
        ASSERT_EQ(RunSaveCommand({"set", "Level=" + std::to_string(level), "Money=" + std::to_string(money),
                                  "EquippedGunID=" + gun, "--data-dir", dataDir.string()},
                                 out, err, engine::files::SystemEnv()),
                  0)
            << err.str();
    }
    SaveData SavedRecord() const {
        std::ifstream in(SaveFile(), std::ios::binary);
        std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                        std::istreambuf_iterator<char>());
        auto decoded = DecodeSaveData(bytes);
        EXPECT_TRUE(decoded.record) << decoded.error;
        return decoded.record.value_or(SaveData{});
    }
    MatchLedger ledger;
};

TEST_P(RankedFight, TheAutopilotPlaysItToARankedEndThatTheSaveAgreesWith) {
    const int level = GetParam();
    const std::string scene = kLevelScenes[level];
    SaveStandingOn(level, 100, "shotgun");
    ASSERT_FALSE(HasFatalFailure());
    Boot();
    for (const auto& l : lines) ledger.Feed(l);
    record.reset();
    record = std::make_unique<FlowRecord>(Engine(), [this](std::string_view line) {
        lines.emplace_back(line);
        ledger.Feed(line);
    });
    UntilReady();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_EQ(Engine().Scenes().ActiveScene()->Name(), scene);

    Autopilot::Settings settings;
    settings.seed = 3;
    Autopilot pilot(Engine(), settings);
    AutoplayLimits limits;
    limits.matches = 1;
    // A ladder ends on five kills in a row at best; the game's own safety limit, not a speed goal.
    limits.maxSecondsPerMatch = 10 * 60;
    const AutoplayOutcome outcome = RunAutoplay(Engine(), ledger, limits);
    ASSERT_TRUE(outcome.finished) << scene << ": " << outcome.error;
    Engine().SendQuit();
    SaveManager::Instance().Flush();

    const MatchLedger::Match& m = ledger.Matches().front();
    EXPECT_EQ(m.mode, scene.starts_with("Ladder") ? "ladder" : "tokens");
    ASSERT_GT(m.place, 0);
    EXPECT_EQ(m.won, m.place == 1);
    EXPECT_EQ(m.revives, 0) << "no revive is offered";

    ASSERT_EQ(Lines("game_over").size(), 1u);
    ASSERT_EQ(Lines("result_screen_shown").size(), 1u);
    const json shown = json::parse(Lines("result_screen_shown")[0]);
    EXPECT_EQ(shown["screen"], m.won ? "completed" : "failed");
    if (!m.won) {
        EXPECT_EQ(shown["revive_offered"], false);
    }

    // The take reached the balance once, before the screen opened; a claim added four more.
    int paidBeforeScreen = 0;
    for (const auto& l : lines) {
        const json j = json::parse(l);
        if (j["event"] == "result_screen_shown") break;
        if (j["event"] == "money_set") paidBeforeScreen += j["new"].get<int>() - j["old"].get<int>();
    }
    const json decided = json::parse(Lines("match_decided")[0]);
    const int take = paidBeforeScreen;
    const int expected = 100 + (decided["outcome"] == "claim_x5" ? 5 * take : take);
    EXPECT_EQ(decided["money"], expected);
    if (m.won) {
        EXPECT_EQ(shown["money_text"], "+" + std::to_string(take));
    }

    const SaveData saved = SavedRecord();
    EXPECT_EQ(saved.Money, expected);
    EXPECT_EQ(saved.Level, m.won ? level + 1 : level);
    EXPECT_EQ(saved.EquippedGunID, "shotgun") << "the match's guns are not the user's";
    std::printf("[ ranked ] %s: place %d, %s after %.1f s, take %d\n", scene.c_str(), m.place,
                m.won ? "won" : "lost", m.seconds, take);
}

INSTANTIATE_TEST_SUITE_P(Authored, RankedFight, ::testing::Values(2, 4, 6, 8),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return std::string(test::LevelFixture::kLevelScenes[info.param]);
                         });

}  // namespace
