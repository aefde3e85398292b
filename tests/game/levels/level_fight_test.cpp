// Every authored stage level played whole by the autopilot through the real flow, as `arena sim` plays it:
// a save that stands on the level, the boot, the start screen, the match with the bots thinking with the
// trees their templates carry, and the result screen pressed. The level loads, bakes its navigation mesh,
// its bots move and fire, and the match is decided within five minutes of game time.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "core/autopilot/autopilot.hpp"
#include "core/autopilot/autoplay_loop.hpp"
#include "core/autopilot/match_ledger.hpp"
#include "platform/files/data_folder.hpp"
#include "platform/navigation/navigation_module.hpp"
#include "platform/navigation/navmesh.hpp"
#include "progress/save/save_tool_commands.hpp"
#include "tests/game/levels/level_fixture.hpp"

namespace {

using engine::Vec3;

class StageFight : public test::LevelFixture, public ::testing::WithParamInterface<int> {
protected:
    // A save standing on `level` (0-based) with no money, as the balance table starts from.
    void SaveStandingOn(int level) {
        std::ostringstream out, err;
        ASSERT_EQ(RunSaveCommand(
                      {"set", "Level=" + std::to_string(level), "Money=0", "--data-dir", dataDir.string()},
                      out, err, engine::files::SystemEnv()),
                  0)
            << err.str();
    }
    MatchLedger ledger;
};

TEST_P(StageFight, TheAutopilotPlaysItToAnEndWithinFiveMinutes) {
    const int stage = GetParam();
    const int level = LevelOfStage(stage);
    SaveStandingOn(level);
    ASSERT_FALSE(HasFatalFailure());
    Boot();
    for (const auto& l : lines) ledger.Feed(l);
    record.reset();
    record = std::make_unique<FlowRecord>(Engine(), [this](std::string_view line) { ledger.Feed(line); });
    UntilReady();
    ASSERT_FALSE(HasFatalFailure());

    StageGameMode* mode = StageMode();
    ASSERT_NE(mode, nullptr);
    ASSERT_EQ(Engine().Scenes().ActiveScene()->Name(), StageName(stage));
    const engine::NavMesh* mesh = engine::NavigationModule::Current()->Mesh();
    ASSERT_NE(mesh, nullptr) << StageName(stage) << " baked no navigation mesh";
    EXPECT_GT(mesh->PolygonCount(), 0);

    std::vector<Vec3> start;
    for (const auto& bot : mode->Enemies()) start.push_back(bot->Obj().Position());
    ASSERT_FALSE(start.empty());
    int botShots = 0;
    for (const auto& bot : mode->Enemies())
        bot->OnShoot.Subscribe(nullptr, [&](Player*, Gun*, Player*) { ++botShots; });
    std::vector<float> travelled(start.size(), 0.0f);
    mode->OnGameOver.Subscribe(nullptr, [&](Player*, bool) {
        for (size_t i = 0; i < start.size(); ++i)
            travelled[i] = Vec3::Distance(start[i], mode->Enemies()[i]->Obj().Position());
    });

    // No revive: the first game over decides the match.
    Autopilot::Settings settings;
    settings.seed = 1;
    settings.maxRevivesPerMatch = 0;
    Autopilot pilot(Engine(), settings);
    AutoplayLimits limits;
    limits.matches = 1;
    limits.maxSecondsPerMatch = 5 * 60;
    const AutoplayOutcome outcome = RunAutoplay(Engine(), ledger, limits);
    ASSERT_TRUE(outcome.finished) << StageName(stage) << ": " << outcome.error;
    ASSERT_EQ(ledger.Decided(), 1);

    const MatchLedger::Match& m = ledger.Matches().front();
    EXPECT_EQ(m.level, level);
    EXPECT_LT(m.seconds, 5 * 60.0);
    EXPECT_GT(m.userKills + m.botKills, 0);
    EXPECT_GT(botShots, 0) << "the bots never fired";
    int moved = 0;
    for (float d : travelled) moved += d > 1.0f;
    EXPECT_GT(moved, 0) << "no bot left its spawn point";
    std::printf("[ stage ] %s: %s after %.1f s, %d kills by the user, %d by bots\n", StageName(stage).c_str(),
                m.won ? "won" : "lost", m.seconds, m.userKills, m.botKills);
}

INSTANTIATE_TEST_SUITE_P(Authored, StageFight, ::testing::Range(0, test::LevelFixture::kStageCount),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return test::LevelFixture::StageName(info.param);
                         });

}  // namespace
