// The autopilot plays three matches through the real boot scene and practice level, pressing only the
// joystick and the screens' buttons; the record it leaves is checked against the save file and the
// rules of the flow.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>

#include "core/autopilot/autopilot.hpp"
#include "core/autopilot/autoplay_loop.hpp"
#include "core/autopilot/match_ledger.hpp"
#include "progress/save/save_codec.hpp"
#include "progress/save/save_data.hpp"
#include "progress/save/save_manager.hpp"
#include "tests/game/flow/flow_fixture.hpp"

namespace {

using nlohmann::json;

class Autoplay : public test::FlowFixture {
protected:
    // Boots with the ledger hearing every line the record writes.
    void BootWithLedger() {
        Boot();
        for (const auto& l : lines) ledger.Feed(l);
        record.reset();
        record = std::make_unique<FlowRecord>(Engine(), [this](std::string_view line) {
            lines.emplace_back(line);
            ledger.Feed(line);
        });
    }
    std::vector<json> Parsed() const {
        std::vector<json> out;
        for (const auto& l : lines) out.push_back(json::parse(l));
        return out;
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

TEST_F(Autoplay, ThreeMatchesFollowTheRulesAndAgreeWithTheSaveFile) {
    BootWithLedger();
    Autopilot pilot(Engine(), Autopilot::Settings{});
    AutoplayLimits limits;
    limits.matches = 3;
    AutoplayOutcome outcome = RunAutoplay(Engine(), ledger, limits);
    ASSERT_TRUE(outcome.finished) << outcome.error;
    Engine().SendQuit();
    SaveManager::Instance().Flush();
    ASSERT_EQ(ledger.Decided(), 3);
    EXPECT_GT(pilot.Taps(), 3);
    EXPECT_GE(ledger.Won(), 1) << "the autopilot should win a practice match now and then";

    // The buttons the autopilot pressed are the ones the record says were pressed.
    EXPECT_EQ(Lines("button_pressed").size(), static_cast<size_t>(pilot.Taps()));

    int balance = 0, level = 0, moneyAtBegin = 0, decided = 0;
    bool lastWin = false, sawGameOver = false;
    std::string lastKillFrame;
    for (const json& l : Parsed()) {
        const std::string event = l["event"];
        if (event == "money_set") {
            EXPECT_EQ(l["old"], balance) << l.dump();
            balance = l["new"];
        } else if (event == "level_ready") {
            EXPECT_EQ(l["level"], level) << "a level is played only after a win moved it on: " << l.dump();
        } else if (event == "match_begun") {
            EXPECT_EQ(l["level"], level);
            moneyAtBegin = l["money"];
            EXPECT_EQ(moneyAtBegin, balance);
            sawGameOver = false;
        } else if (event == "kill") {
            lastKillFrame = std::to_string(l["frame"].get<int>());
        } else if (event == "game_over") {
            lastWin = l["win"];
            sawGameOver = true;
            // Every game over of the last-one-standing rules comes from the kill just written.
            EXPECT_EQ(std::to_string(l["frame"].get<int>()), lastKillFrame);
        } else if (event == "result_screen_shown") {
            EXPECT_EQ(l["level_text"], "LEVEL " + std::to_string(level + 1));
            EXPECT_EQ(l["screen"], lastWin ? "completed" : "failed");
            if (lastWin) {
                EXPECT_EQ(l["money_text"], "+" + std::to_string(balance - moneyAtBegin));
            }
        } else if (event == "match_decided") {
            ASSERT_TRUE(sawGameOver);
            EXPECT_EQ(l["level"], level);
            EXPECT_EQ(l["money"], balance);
            const std::string how = l["outcome"];
            if (lastWin) {
                EXPECT_TRUE(how == "next" || how == "claim_x5") << how;
                ++level;
            } else {
                EXPECT_EQ(how, "restart");
            }
            EXPECT_EQ(l["next_level"], level);
            ++decided;
        }
    }
    EXPECT_EQ(decided, 3);

    // The save file holds what the record last handed to it, and the summary agrees with both.
    const auto saves = Lines("save_written");
    ASSERT_FALSE(saves.empty());
    const json lastSave = json::parse(saves.back());
    const SaveData saved = SavedRecord();
    EXPECT_EQ(saved.Money, lastSave["money"]);
    EXPECT_EQ(saved.Level, lastSave["level"]);
    EXPECT_EQ(saved.Money, balance);
    EXPECT_EQ(saved.Level, level);
    EXPECT_EQ(ledger.Balance(), balance);
    EXPECT_EQ(ledger.CurrentLevel(), level);
    EXPECT_EQ(ledger.Collected() - ledger.Spent(), balance);
}

TEST_F(Autoplay, AMatchNobodyCanFinishEndsAtTheSafetyLimit) {
    BootWithLedger();
    // No autopilot: the start screen is never pressed.
    AutoplayLimits limits;
    limits.matches = 1;
    limits.maxSecondsPerMatch = 3.0;
    AutoplayOutcome outcome = RunAutoplay(Engine(), ledger, limits);
    EXPECT_FALSE(outcome.finished);
    EXPECT_NE(outcome.error.find("not decided within 3 simulated seconds"), std::string::npos)
        << outcome.error;
    EXPECT_NE(outcome.error.find("level 1"), std::string::npos) << outcome.error;
}

}  // namespace

namespace {

// After a loss the autopilot answers the failed screen: a revive goes on with the same match, a restart
// decides it.
TEST_F(Autoplay, TheFailedScreenIsAnsweredWithAReviveOrARestart) {
    struct Case {
        float reviveChance;
        const char* button;
        const char* decidedBy;  // how the match was decided, when only one way is possible
    };
    for (const Case c : {Case{1.0f, "revive", nullptr}, Case{0.0f, "restart", "\"outcome\":\"restart\""}}) {
        SCOPED_TRACE(c.button);
        if (runtime) {
            runtime->GetEngine().Shutdown();
            record.reset();
            services.reset();
            runtime.reset();
            lines.clear();
            ledger = MatchLedger{};
            std::filesystem::remove_all(dataDir);
            std::filesystem::create_directories(dataDir);
        }
        BootWithLedger();
        Autopilot::Settings settings;
        settings.reviveChance = c.reviveChance;
        settings.claimChance = 0.0f;
        Autopilot pilot(Engine(), settings);
        for (int i = 0; i < 600 && Lines("match_begun").empty(); ++i) Engine().Tick();
        ASSERT_EQ(Lines("match_begun").size(), 1u);
        Lose();
        AutoplayLimits limits;
        limits.matches = 1;
        ASSERT_TRUE(RunAutoplay(Engine(), ledger, limits).finished);
        const auto pressed = Lines("button_pressed");
        ASSERT_GE(pressed.size(), 2u);
        EXPECT_NE(pressed[1].find("\"screen\":\"failed\",\"button\":\"" + std::string(c.button) + "\""),
                  std::string::npos)
            << pressed[1];
        ASSERT_EQ(Lines("match_revived").size(), c.reviveChance > 0.0f ? 1u : 0u);
        ASSERT_EQ(Lines("match_decided").size(), 1u);
        if (c.decidedBy) {
            EXPECT_NE(Lines("match_decided")[0].find(c.decidedBy), std::string::npos)
                << Lines("match_decided")[0];
        } else {
            // One revive a match at most: a second loss restarts.
            EXPECT_LT(FrameOf(Lines("match_revived")[0]), FrameOf(Lines("match_decided")[0]));
        }
    }
}

}  // namespace
