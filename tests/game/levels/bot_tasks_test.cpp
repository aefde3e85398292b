// The bots' own tasks on the real templates: picking a pickup by kind, seeing past cover, walking round
// a block to a point from which the target is in view, and holding a fight within the gun's reach.
#include <gtest/gtest.h>

#include <string>

#include "combat/ai/ai_tasks.hpp"
#include "combat/ai/fight_reach.hpp"
#include "combat/ai/sight.hpp"
#include "combat/pickups/health_collectible.hpp"
#include "platform/ai/behaviour_tree.hpp"
#include "platform/ai/behaviour_tree_module.hpp"
#include "platform/navigation/nav_agent_behaviour.hpp"
#include "platform/physics/collider.hpp"
#include "tests/game/combat/combat_fixture.hpp"

namespace {

using engine::BehaviourTree;
using engine::SceneObject;
using engine::TaskStatus;
using engine::Vec3;

class BotTasks : public test::CombatFixture {
protected:
    BotTasks() { RegisterAiTasks(runtime.Trees().Tasks()); }

    BehaviourTree* Tree(Player* on, const std::string& task) {
        auto* tree = on->Obj().AddBehaviour<BehaviourTree>();
        tree->SetGraph(engine::BehaviourTreeAsset::Parse(
            R"({"variables": [{"name": "Target", "type": "object"}, {"name": "List", "type": "objectList"}],
                "restartWhenComplete": false, "root": )" +
                task + "}",
            runtime.Trees().Tasks()));
        return tree;
    }
    TaskStatus Answer(BehaviourTree* tree) {
        tree->SetEnabled(false);
        tree->SetEnabled(true);
        Engine().Tick();
        return tree->LastStatus();
    }
    // A block of cover on the obstacle layer the characters' sight stops at.
    SceneObject* Cover(Vec3 at, Vec3 size) {
        SceneObject* o = SceneObject::Create("cover");
        o->SetLayer(10);  // Obstacles
        o->SetPosition(at);
        o->AddBehaviour<engine::BoxCollider>()->size = size;
        return o;
    }
};

TEST_F(BotTasks, PickNearestPickupTakesTheNearestUntakenOneOfItsKind) {
    Player* bot = Bot();
    Engine().Tick();
    Collectible* nearMoney = Pickup("Money", {0, 0, 2});
    Collectible* farMoney = Pickup("Money", {0, 0, 9});
    Collectible* health = Pickup("Health", {0, 0, 5});
    engine::ObjectList all{&farMoney->Obj(), &health->Obj(), &nearMoney->Obj()};
    struct Case {
        const char* kind;
        float maxDistance;
        Collectible* expected;
    } cases[] = {
        {"Money", 0, nearMoney}, {"Health", 0, health}, {"", 0, nearMoney},
        {"Health", 4, nullptr},  {"Token", 0, nullptr}, {"Gold", 0, nullptr},
    };
    for (const Case& c : cases) {
        BehaviourTree* tree =
            Tree(bot, std::string(R"({"type": "PickNearestPickup", "list": {"var": "List"},
            "result": {"var": "Target"}, "kind": ")") +
                          c.kind + R"(", "maxDistance": )" + std::to_string(c.maxDistance) + "}");
        tree->Variables().SetObjectList("List", all);
        EXPECT_EQ(Answer(tree), c.expected ? TaskStatus::Success : TaskStatus::Failure) << c.kind;
        EXPECT_EQ(tree->Variables().GetObject("Target").Get(), c.expected ? &c.expected->Obj() : nullptr)
            << c.kind;
        tree->SetEnabled(false);
    }
    // One already taken is passed over for the next.
    nearMoney->Used = true;
    BehaviourTree* tree = Tree(bot, R"({"type": "PickNearestPickup", "list": {"var": "List"},
        "result": {"var": "Target"}, "kind": "Money"})");
    tree->Variables().SetObjectList("List", all);
    EXPECT_EQ(Answer(tree), TaskStatus::Success);
    EXPECT_EQ(tree->Variables().GetObject("Target").Get(), &farMoney->Obj());
}

TEST_F(BotTasks, LineOfSightIsCutByCoverOnTheObstacleLayerOnly) {
    Player* bot = Bot();
    Player* user = User({0, 0, 8});
    Engine().Tick();
    BehaviourTree* tree = Tree(bot, R"({"type": "HasLineOfSight", "target": {"var": "Target"}})");
    tree->Variables().SetObject("Target", &user->Obj());
    EXPECT_EQ(Answer(tree), TaskStatus::Success);

    SceneObject* crate = Cover({0, 1, 4}, {2, 2, 1});
    crate->SetLayer(17);  // a loose crate: bullets shove it, nobody hides behind it
    EXPECT_EQ(Answer(tree), TaskStatus::Success);
    crate->SetLayer(10);
    EXPECT_EQ(Answer(tree), TaskStatus::Failure);

    tree->Variables().SetObject("Target", nullptr);
    EXPECT_EQ(Answer(tree), TaskStatus::Failure) << "no target, nothing to see";
}

TEST_F(BotTasks, FlankTargetWalksRoundCoverToAPointWithAViewOfTheTarget) {
    Player* bot = Bot({0, 0, -4});
    Player* user = User({0, 0, 4});
    Cover({0, 1, 0}, {4, 2, 1});
    Engine().Tick();
    ASSERT_FALSE(ClearSight(bot->Obj().Position(), user->Obj().Position(), 1.2f, bot->RayObstacleMask));

    BehaviourTree* tree = Tree(bot, R"({"type": "FlankTarget", "target": {"var": "Target"}, "minDistance": 2,
        "maxDistance": 10, "arc": 60, "timeout": 10})");
    tree->Variables().SetObject("Target", &user->Obj());
    tree->SetEnabled(true);
    // The bot's controller keeps its legs still until a match begins; here only this task walks it.
    bot->Obj().GetBehaviour<engine::NavAgent>()->SetEnabled(true);
    int frames = RunUntil([&] { return tree->LastStatus() == TaskStatus::Success; }, 10 * 60);
    EXPECT_LT(frames, 10 * 60);
    EXPECT_GT(std::abs(bot->Obj().Position().x), 3.0f) << "it went round a side of the block";
    EXPECT_TRUE(ClearSight(bot->Obj().Position(), user->Obj().Position(), 1.2f, bot->RayObstacleMask));

    // Nothing to flank once the target is gone, and nothing walks without an agent.
    tree->Variables().SetObject("Target", nullptr);
    EXPECT_EQ(Answer(tree), TaskStatus::Failure);
    BehaviourTree* agentless = Tree(user, R"({"type": "FlankTarget", "target": {"var": "Target"}})");
    agentless->Variables().SetObject("Target", &bot->Obj());
    EXPECT_EQ(Answer(agentless), TaskStatus::Failure);
}

}  // namespace

namespace {

// A bot that holds its fight farther off than its gun reaches stands watching its target and never
// fires; two such bots would watch each other for the rest of a match.
TEST_F(BotTasks, ABotHoldsItsFightInsideTheReachOfTheGunInHand) {
    Player* bot = Bot();
    // The bot's own tree, given a graph that holds its fight ten metres off.
    auto* tree = bot->Obj().GetBehaviour<BehaviourTree>();
    ASSERT_NE(tree, nullptr);
    tree->SetGraph(engine::BehaviourTreeAsset::Parse(
        R"({"variables": [{"name": "MaxWithinDistance", "type": "float", "value": 10}],
            "root": {"type": "Wait", "duration": 1}})",
        runtime.Trees().Tasks()));
    auto held = [&] { return std::get<float>(tree->Variables().Find("MaxWithinDistance")->value); };
    struct Case {
        float reach, hold;
    } cases[] = {{7, 7 * kFightInsideReach}, {10, 10 * kFightInsideReach}, {14, 10}, {20, 10}};
    for (const Case& c : cases) {
        KeepFightDistanceInReach(*tree, c.reach);
        EXPECT_FLOAT_EQ(held(), c.hold) << "a gun reaching " << c.reach;
    }

    // Taking up a gun applies it: the pistol reaches ten metres.
    bot->PickupGun(pistol.get());
    EXPECT_FLOAT_EQ(held(), 10 * kFightInsideReach);

    // A tree with no holding distance of its own gets none.
    auto* other = SceneObject::Create("plain")->AddBehaviour<BehaviourTree>();
    other->SetGraph(engine::BehaviourTreeAsset::Parse(R"({"root": {"type": "Wait", "duration": 1}})",
                                                      runtime.Trees().Tasks()));
    KeepFightDistanceInReach(*other, 7);
    EXPECT_EQ(other->Variables().Find("MaxWithinDistance"), nullptr);
}

}  // namespace
