// Bots on the real templates: the lists their trees read, the three conditional tasks' answers, and the
// controller holding the bots still until the match begins.
#include <gtest/gtest.h>

#include <string>

#include "../combat_fixture.hpp"
#include "combat/ai/ai_tasks.hpp"
#include "combat/ai/ai_variables_helper.hpp"
#include "combat/enemy_controller.hpp"
#include "combat/pickups/health_collectible.hpp"
#include "core/base_game_mode.hpp"
#include "core/game_controller.hpp"
#include "platform/ai/behaviour_tree.hpp"
#include "platform/ai/behaviour_tree_module.hpp"

namespace {

using engine::BehaviourTree;
using engine::SceneObject;
using engine::TaskStatus;

// Sets characters and pickups in a ticking engine and checks what the bots are told, what they
// decide and when they may act. The helper publishes lists of objects into the trees' global
// variables; a tree reads those by name and keeps its target and threshold in variables of its
// own; the controller switches the bot's tree and agent with the match's begin and end events. The
// tasks are registered in the constructor because parsing a graph is handed that registry, so it
// has to be filled before the first tree is made.
class Bots : public test::CombatFixture {
protected:
    Bots() { RegisterAiTasks(runtime.Trees().Tasks()); }

    engine::ObjectList Published(const char* name) { return runtime.Trees().Globals().GetObjectList(name); }

    // The tests call this once their characters and pickups exist, so that the first publication
    // already finds them.
    AiVariablesHelper* Helper() {
        return SceneObject::Create("AI Variables")->AddBehaviour<AiVariablesHelper>();
    }

    // A tree on `on` whose whole graph is the task `task`, with "Target" and "Threshold" to bind to: the
    // bot's own tree (from its template, switched by its controller) or one more of its own.
    BehaviourTree* Tree(Player* on, const std::string& task, bool own = false) {
        auto* tree = own ? on->Obj().GetBehaviour<BehaviourTree>() : on->Obj().AddBehaviour<BehaviourTree>();
        // The task's JSON is pasted in as the root. With restartWhenComplete off, a finished graph
        // stays finished and its status can still be read after the tick.
        tree->SetGraph(engine::BehaviourTreeAsset::Parse(
            R"({"variables": [{"name": "Target", "type": "object"}, {"name": "Threshold", "type": "float"}],
                "restartWhenComplete": false, "root": )" +
                task + "}",
            runtime.Trees().Tasks()));
        return tree;
    }
    // Gives a task's verdict on the variables as they stand now, so set them before the call. A
    // finished graph does not run again by itself; switching the tree off and on is what makes a
    // second answer possible. The variables keep their values through the switch, and one tick is
    // enough for these single-task graphs.
    TaskStatus Answer(BehaviourTree* tree) {
        tree->SetEnabled(false);  // starts the graph again from the root
        tree->SetEnabled(true);
        Engine().Tick();
        return tree->LastStatus();
    }
};

TEST_F(Bots, AllPlayersListsTheUserFirstThenTheWeakestAndDropsTheDeadAtTheNextPublication) {
    // The bot made first is the one expected last, so the order of creation alone cannot give the
    // expected list.
    Player* strong = Bot({4, 0, 0});
    Player* user = User();
    Player* weak = Bot({-4, 0, 0});
    Engine().Tick();
    strong->CurrentHealth = 80;
    weak->CurrentHealth = 40;
    Pickup("Money", {0, 0, 6});
    Pickup("Health", {0, 0, -6});
    Helper();
    Engine().Tick();

    engine::ObjectList players = Published("All Players");
    ASSERT_EQ(players.size(), 3u);
    EXPECT_EQ(players[0].Get(), &user->Obj());
    EXPECT_EQ(players[1].Get(), &weak->Obj());
    EXPECT_EQ(players[2].Get(), &strong->Obj());
    EXPECT_EQ(Published("All Collectibles").size(), 2u);

    weak->Hit(1000, user->ActiveGun.Get(), nullptr, {0, 0, 1});
    ASSERT_TRUE(weak->IsDead);
    Engine().RunFrames(30);  // half an interval: the trees still see the old list
    EXPECT_EQ(Published("All Players").size(), 3u);
    // 30 and 31 frames make 61, just over one second at 60 frames a second, which carries the run
    // past the next publication.
    Engine().RunFrames(31);
    players = Published("All Players");
    ASSERT_EQ(players.size(), 2u);
    EXPECT_EQ(players[0].Get(), &user->Obj());
    EXPECT_EQ(players[1].Get(), &strong->Obj());
}

TEST_F(Bots, PublishedListsHoldWhatIsActiveWhereverItStandsInFindOrder) {
    SceneObject* shelf = SceneObject::Create("shelf");
    Collectible* hidden = Pickup("Money", {0, 0, 6});
    hidden->Obj().SetParent(shelf);
    Collectible* kept = Pickup("Health", {0, 0, -6});
    engine::MakePersistent(kept->Obj());  // the persistent place is searched first
    Collectible* loose = Pickup("Money", {3, 0, 0});
    Player* user = User();  // inside its rig
    Player* first = Bot({4, 0, 0});
    Player* second = Bot({-4, 0, 0});
    Engine().Tick();
    // Only the parent is switched off. The pickup's own flag is untouched, so it is left out for
    // being inactive through its parent.
    shelf->SetActive(false);
    // Publishes at once, without waiting for a tick.
    Helper()->Publish();

    engine::ObjectList collectibles = Published("All Collectibles");
    ASSERT_EQ(collectibles.size(), 2u);
    // Made after the hidden pickup but kept in the persistent place, it comes ahead of the loose
    // one.
    EXPECT_EQ(collectibles[0].Get(), &kept->Obj());
    EXPECT_EQ(collectibles[1].Get(), &loose->Obj());
    engine::ObjectList players = Published("All Players");
    ASSERT_EQ(players.size(), 3u);  // equal health: the user, then in the order they were found
    EXPECT_EQ(players[0].Get(), &user->Obj());
    EXPECT_EQ(players[1].Get(), &first->Obj());
    EXPECT_EQ(players[2].Get(), &second->Obj());
}

TEST_F(Bots, CanShootPlayerHoldsALivingTargetAndClearsADeadOne) {
    Player* bot = Bot();
    Player* user = User({0, 0, 5});
    Engine().Tick();
    BehaviourTree* tree = Tree(bot, R"({"type": "CanShootPlayer", "targetObject": {"var": "Target"}})");
    tree->Variables().SetObject("Target", &user->Obj());
    // A living target passes and stays in the variable, so later tasks of a tree can go on using
    // it.
    EXPECT_EQ(Answer(tree), TaskStatus::Success);
    EXPECT_EQ(tree->Variables().GetObject("Target").Get(), &user->Obj());

    SceneObject* crate = SceneObject::Create("crate");  // an object without a character
    tree->Variables().SetObject("Target", crate);
    EXPECT_EQ(Answer(tree), TaskStatus::Failure);
    // A refusal also empties the variable; that is why the user has to be set again before the
    // next case.
    EXPECT_EQ(tree->Variables().GetObject("Target").Get(), nullptr);

    tree->Variables().SetObject("Target", &user->Obj());
    user->Hit(1000, bot->ActiveGun.Get(), nullptr, {0, 0, 1});
    ASSERT_TRUE(user->IsDead);
    EXPECT_EQ(Answer(tree), TaskStatus::Failure);
    EXPECT_EQ(tree->Variables().GetObject("Target").Get(), nullptr);
}

TEST_F(Bots, LowHealthAndWantedPickupsFollowTheThreshold) {
    Player* bot = Bot();
    Engine().Tick();
    // Both pickups lie six units from the bot, on opposite sides, so that it does not collect them
    // while the cases tick.
    HealthCollectible* health = Pickup<HealthCollectible>("Health", {0, 0, 6});
    Collectible* money = Pickup("Money", {0, 0, -6});
    // Two trees on one bot, so both tasks are asked about the same health in each case.
    BehaviourTree* low = Tree(bot, R"({"type": "HasLowHealth", "healthThreshold": {"var": "Threshold"}})");
    BehaviourTree* pick = Tree(bot, R"({"type": "NeedPickCollectible", "targetCollectible": {"var": "Target"},
                                        "healthThreshold": {"var": "Threshold"}})");
    // The threshold of 0.2 is a share of the full health of 100, so the limit is 20. Low health
    // means strictly below it, while a health pack is wanted at or below it: 20 is wanted but not
    // low, 19.9 is both, 20.1 is neither. Money is wanted at any of the healths tried.
    struct Case {
        float health;
        Collectible* pickup;
        TaskStatus lowHealth, wanted;
    } cases[] = {
        {20.0f, health, TaskStatus::Failure, TaskStatus::Success},  // at the threshold: not low, yet wanted
        {19.9f, health, TaskStatus::Success, TaskStatus::Success},
        {20.1f, health, TaskStatus::Failure, TaskStatus::Failure},
        {100.0f, money, TaskStatus::Failure, TaskStatus::Success},
        {5.0f, money, TaskStatus::Success, TaskStatus::Success},
    };
    for (const Case& c : cases) {
        bot->CurrentHealth = c.health;
        for (BehaviourTree* t : {low, pick}) {
            // Each tree has variables of its own, so both need the threshold and the target.
            t->Variables().SetFloat("Threshold", 0.2f);
            t->Variables().SetObject("Target", &c.pickup->Obj());
        }
        EXPECT_EQ(Answer(low), c.lowHealth) << c.health;
        EXPECT_EQ(Answer(pick), c.wanted) << c.health << " " << c.pickup->Obj().Name();
    }
    // An object that is no pickup at all is no reason to stay away.
    pick->Variables().SetObject("Target", SceneObject::Create("rock"));
    bot->CurrentHealth = 100;
    EXPECT_EQ(Answer(pick), TaskStatus::Success);
}

TEST_F(Bots, BotsStandAndThinkNothingUntilTheMatchBeginsThenHuntAtTheirSpeed) {
    auto* mode = SceneObject::Create("mode")->AddBehaviour<BaseGameMode>();
    User({0, 0, 12});
    Player* bot = Bot();
    BehaviourTree* tree = Tree(bot, R"({"type": "Sequence", "children": [
        {"type": "PickNearest", "list": {"global": "All Players"}, "result": {"var": "Target"}},
        {"type": "MoveWithinDistance", "target": {"var": "Target"}, "minDistance": 2, "maxDistance": 3}]})",
                               /*own=*/true);
    Helper();
    Engine().RunFrames(60);

    EXPECT_FALSE(tree->Enabled());
    EXPECT_EQ(tree->LastStatus(), TaskStatus::Inactive);
    // The graph above declares only Target and Threshold; these three values are put into the tree
    // from outside it, before the match begins.
    EXPECT_FLOAT_EQ(tree->Variables().GetFloat("MinWithinDistance"), 2.0f);
    EXPECT_FLOAT_EQ(tree->Variables().GetFloat("MaxWithinDistance"), 10.0f);
    EXPECT_FLOAT_EQ(tree->Variables().GetFloat("HealthThreshold"), 0.2f);
    EXPECT_NEAR(bot->Obj().Position().z, 0.0f, 1e-4f);
    EXPECT_EQ(bot->WalkDirection, (engine::Vec3{}));

    mode->OnGameBegin.Raise();
    // Checked before any Tick: the begin event itself switches the tree on.
    EXPECT_TRUE(tree->Enabled());
    Engine().RunFrames(60);
    auto* agent = bot->Obj().GetBehaviour<engine::NavAgent>();
    // Three factors make the speed: the character's own, that of the gun it carries and the
    // game-wide one for enemies.
    EXPECT_FLOAT_EQ(agent->Speed(),
                    bot->Speed * bot->GunSpeedMul * GameController::Instance().EnemyPlayerSpeedMul);
    EXPECT_GT(bot->Obj().Position().z, 0.5f);
    // The user stands at z = 12 and the bot started at z = 0, so the way to the user is along +z.
    EXPECT_GT(bot->WalkDirection.z, 0.9f);  // straight at the user
    EXPECT_NEAR(bot->WalkDirection.Length(), 1.0f, 1e-4f);

    mode->OnGameOver.Raise(nullptr, true);
    EXPECT_FALSE(tree->Enabled());
    // Both have to stop: with the tree alone switched off, an agent could still walk to its last
    // destination.
    EXPECT_FALSE(agent->Enabled());
}

TEST_F(Bots, TheHunterTreeWalksTheBotIntoRangeOfTheNearestOpponentAndStaysThere) {
    auto* mode = SceneObject::Create("mode")->AddBehaviour<BaseGameMode>();
    Player* user = User({0, 0, 18});
    Player* bot = Bot();
    // The template's tree runs the hunter graph.
    auto* tree = bot->Obj().GetBehaviour<BehaviourTree>();
    ASSERT_TRUE(tree);
    ASSERT_TRUE(tree->Graph);
    EXPECT_EQ(tree->Graph->Path(), "bots/Hunter.json");
    Helper();
    // One frame for the controller and the helper to start before the begin event is raised.
    Engine().Tick();
    mode->OnGameBegin.Raise();

    const int frames =
        RunUntil([&] { return (user->Obj().Position() - bot->Obj().Position()).Length() <= 10; });
    // From 18 units apart the bot has to close to 10 within ten seconds of frames.
    EXPECT_LT(frames, 600);
    // Two more seconds show that the bot settles between 2 and 10 units, neither running into the
    // user nor losing range.
    Engine().RunFrames(120);
    const float distance = (user->Obj().Position() - bot->Obj().Position()).Length();
    EXPECT_GE(distance, 2.0f);
    EXPECT_LE(distance, 10.0f);
    EXPECT_EQ(tree->Variables().GetObject("Target").Get(), &user->Obj());
}

}  // namespace
