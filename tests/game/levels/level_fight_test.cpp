// Whole matches on the authored levels: the match begins, the bots think with their level's tree,
// hunt and shoot, and the match ends by the stage rules well within five minutes of game time.
#include <gtest/gtest.h>

#include <string>

#include "combat/enemy_controller.hpp"
#include "platform/ai/behaviour_tree.hpp"
#include "platform/ai/behaviour_tree_module.hpp"
#include "tests/game/levels/level_fixture.hpp"

namespace {

using engine::Vec3;

class StageFight : public test::LevelFixture, public ::testing::WithParamInterface<int> {
protected:
    // Gives every bot that came without one a mind: the tree its level is meant for.
    void GiveBotsMinds(int level) {
        static const char* const kTrees[] = {"Rookie",  "Rookie",   "Stalker",
                                             "Stalker", "Predator", "Predator"};
        const std::string path = std::string(ARENA_SOURCE_DIR) + "/content/bots/" + kTrees[level] + ".json";
        for (const engine::Ref<Player>& bot : StageMode()->Enemies()) {
            engine::SceneObject& o = bot->Obj();
            if (o.GetComponent<engine::BehaviourTree>()) continue;
            o.AddComponent<engine::BehaviourTree>()->SetGraph(
                engine::BehaviourTreeAsset::Load(path, runtime->Trees().Tasks()));
            if (!o.GetComponent<EnemyController>()) o.AddComponent<EnemyController>();
        }
    }
};

TEST_P(StageFight, TheMatchEndsWithinFiveMinutesAndTheBotsMoveAndFire) {
    const int level = GetParam();
    LoadStage(level);
    ASSERT_FALSE(HasFatalFailure());
    GiveBotsMinds(level);
    Frames(2);
    StageGameMode* mode = StageMode();
    std::vector<Vec3> start;
    for (const auto& bot : mode->Enemies()) start.push_back(bot->Obj().Position());
    int shots = 0, kills = 0;
    for (const auto& p : mode->Players()) {
        p->OnShoot.Subscribe(nullptr, [&](Player*, Gun*, Player*) { ++shots; });
        p->OnMakeKill.Subscribe(nullptr, [&](Player*, Gun*, Player*) { ++kills; });
    }
    bool over = false, won = false;
    mode->OnGameOver.Subscribe(nullptr, [&](Player*, bool win) { over = true, won = win; });
    BeginMatch();

    int frames = 0;
    for (; !over && frames < 5 * 60 * 60; ++frames) Engine().Tick();
    ASSERT_TRUE(over) << StageName(level) << " still going after five minutes";
    int moved = 0;
    for (size_t i = 0; i < start.size(); ++i)
        moved += Vec3::Distance(start[i], mode->Enemies()[i]->Obj().Position()) > 1.0f;
    EXPECT_GT(moved, 0) << "no bot left its spawn point";
    EXPECT_GT(shots, 0);
    EXPECT_GT(kills, 0);
    std::printf("[ stage ] %s: %s after %.1f s, %d kills, %d shots\n", StageName(level).c_str(),
                won ? "won" : "lost", frames / 60.0, kills, shots);
}

INSTANTIATE_TEST_SUITE_P(Authored, StageFight, ::testing::Range(0, test::LevelFixture::kStageCount),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return test::LevelFixture::StageName(info.param);
                         });

}  // namespace
