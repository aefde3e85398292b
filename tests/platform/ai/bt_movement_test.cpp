/*
 * Runs the movement tasks on a bot with a fake agent and checks where the bot ends up, how many
 * frames that takes and which status the tree reports. Run puts a one-task tree on the bot and
 * points its Target variable at the goal; FramesToAnswer then ticks the engine until the tree
 * stops running. The bot, its agent and the goal are shared within a test, so a test that calls
 * Run several times destroys the old tree first.
 */
#include <gtest/gtest.h>

#include "bt_test_support.hpp"
#include "platform/core/random.hpp"

using namespace engine;
using test::FakeAgent;

namespace {

// The members are created in the order they stand in: the bot has to exist before the agent can be
// added to it.
class Movement : public test::TreeFixture {
protected:
    SceneObject* bot = SceneObject::Create("bot");
    FakeAgent* agent = bot->AddBehaviour<FakeAgent>();
    SceneObject* goal = SceneObject::Create("goal");

    // Restarting is switched off so that the final status stays readable after the task has
    // finished. Target is declared in each graph, even for tasks that do not use it, because it is
    // set right below.
    BehaviourTree* Run(const std::string& task) {
        auto* tree = bot->AddBehaviour<BehaviourTree>();
        tree->SetGraph(
            Parse(R"({"variables": [{"name": "Target", "type": "object"}], "restartWhenComplete": false,
                                  "root": )" +
                  task + "}"));
        tree->Variables().SetObject("Target", goal);
        return tree;
    }
    // Frames until the tree answers, at most `limit`.
    int FramesToAnswer(BehaviourTree* tree, int limit = 600) {
        // Counts from 1, so an answer in the very first frame returns 1. A tree still running
        // after the limit returns -1. Any status other than Running ends the count, Inactive
        // included.
        for (int f = 1; f <= limit; ++f) {
            engine.Tick();
            if (tree->LastStatus() != TaskStatus::Running) return f;
        }
        return -1;
    }
};

TEST_F(Movement, MoveToObjectArrivesAndFailsWhenTheTargetIsGone) {
    goal->SetPosition({10, 0, 0});
    BehaviourTree* tree =
        Run(R"({"type": "MoveToObject", "target": {"var": "Target"}, "arriveDistance": 0.5})");
    int frames = FramesToAnswer(tree);
    EXPECT_EQ(tree->LastStatus(), TaskStatus::Success);
    // The bot has to cover 10 - 0.5 = 9.5 units. At 5 units per second and 60 frames per second
    // that makes 114 frames, with 3 to spare either way for starting and stopping.
    EXPECT_NEAR(frames, 9.5 / 5.0 * 60.0, 3);
    EXPECT_LE(Vec3::Distance(bot->Position(), goal->Position()), 0.5f);
    EXPECT_TRUE(agent->IsStopped());

    // Disabling and enabling makes the finished tree start over, now with the goal on the far
    // side, so the bot is still walking when the goal is destroyed.
    tree->SetEnabled(false);
    goal->SetPosition({-10, 0, 0});
    tree->SetEnabled(true);
    engine.RunFrames(10);
    EXPECT_FALSE(agent->IsStopped());
    Destroy(goal);
    EXPECT_EQ(FramesToAnswer(tree), 2);  // still there in the frame it was destroyed
    EXPECT_EQ(tree->LastStatus(), TaskStatus::Failure);
}

// After half a second the goal jumps sideways. The bot must end at the new place, so the task has
// to keep updating its destination and cannot walk to the first one only.
TEST_F(Movement, MoveToObjectFollowsAMovingTarget) {
    goal->SetPosition({10, 0, 0});
    BehaviourTree* tree = Run(R"({"type": "MoveToObject", "target": {"var": "Target"}})");
    engine.RunFrames(30);
    goal->SetPosition({10, 0, 10});
    FramesToAnswer(tree);
    EXPECT_EQ(tree->LastStatus(), TaskStatus::Success);
    EXPECT_LE(Vec3::Distance(bot->Position(), {10, 0, 10}), 0.5f);
}

// From 30 units away the bot has to come closer and from 1 unit it has to back off, both ending
// between 2 and 10. From 5 units it is already in range, so it must succeed without moving.
TEST_F(Movement, MoveWithinDistanceWalksInOrOutToTheRange) {
    struct Case {
        Vec3 start;
        float expected;  // distance from the target when it answers
    };
    for (const Case& c : {Case{{30, 0, 0}, 6.0f}, Case{{1, 0, 0}, 6.0f}, Case{{5, 0, 0}, 5.0f}}) {
        bot->SetPosition(c.start);
        BehaviourTree* tree = Run(R"({"type": "MoveWithinDistance", "target": {"var": "Target"},
                                      "minDistance": 2, "maxDistance": 10})");
        FramesToAnswer(tree);
        EXPECT_EQ(tree->LastStatus(), TaskStatus::Success);
        float d = Vec3::Distance(bot->Position(), goal->Position());
        EXPECT_GE(d, 2.0f);
        EXPECT_LE(d, 10.0f);
        if (c.expected == 5.0f) {
            EXPECT_FLOAT_EQ(d, 5.0f);  // already in range: stays put
        }
        // Removes the tree at once, so that it is gone before the next case puts another one on
        // the same bot.
        DestroyNow(tree);
    }
}

TEST_F(Movement, FleeGetsAwayOrFailsWhenCornered) {
    bot->SetPosition({1, 0, 0});
    BehaviourTree* tree = Run(R"({"type": "Flee", "target": {"var": "Target"}, "fleedDistance": 8})");
    FramesToAnswer(tree);
    EXPECT_EQ(tree->LastStatus(), TaskStatus::Success);
    EXPECT_GE(Vec3::Distance(bot->Position(), goal->Position()), 8.0f);
    DestroyNow(tree);

    // With no point reachable there is nowhere to flee to, so the task must fail in its first
    // frame and not keep running.
    agent->reachable = [](Vec3) { return false; };
    tree = Run(R"({"type": "Flee", "target": {"var": "Target"}})");
    EXPECT_EQ(FramesToAnswer(tree), 1);
    EXPECT_EQ(tree->LastStatus(), TaskStatus::Failure);
}

TEST_F(Movement, WanderKeepsPickingReachablePointsAhead) {
    // Wandering draws random points; the seed makes the walk the same on every run.
    Random::Seed(9);
    agent->reachable = [](Vec3 p) { return p.x >= 0.0f; };  // a wall along x = 0
    bot->SetPosition({1, 0, 0});
    BehaviourTree* tree = Run(R"({"type": "Wander", "minDistance": 2, "maxDistance": 4, "maxPause": 0.2})");
    engine.RunFrames(600);
    EXPECT_EQ(tree->LastStatus(), TaskStatus::Running);
    // In 600 frames, 10 seconds, the bot has to choose more than five destinations, which shows
    // that it goes on after each arrival.
    EXPECT_GT(agent->destinationsSet, 5);
    EXPECT_GE(bot->Position().x, 0.0f);
}

// The bot, the destroyed object at 0.5 and the inactive one at 1 are all closer than the right
// answer at 5, so failing to skip any of them picks the wrong object. The one at 9 lies beyond the
// limit of 7.
TEST_F(Movement, PickNearestSkipsItselfTheGoneAndTheInactive) {
    SceneObject* far = SceneObject::Create("far");
    SceneObject* near = SceneObject::Create("near");
    SceneObject* hidden = SceneObject::Create("hidden");
    SceneObject* gone = SceneObject::Create("gone");
    far->SetPosition({9, 0, 0});
    near->SetPosition({5, 0, 0});
    hidden->SetPosition({1, 0, 0});
    gone->SetPosition({0.5f, 0, 0});
    hidden->SetActive(false);
    trees.Globals().SetObjectList("All Players", {bot, gone, hidden, far, near});
    // Destroyed only after it was put in the list, so the list still has an entry for an object
    // that is gone.
    DestroyNow(gone);
    BehaviourTree* tree = Run(R"({"type": "PickNearest", "list": {"global": "All Players"},
                                  "result": {"var": "Target"}, "maxDistance": 7})");
    engine.Tick();
    EXPECT_EQ(tree->LastStatus(), TaskStatus::Success);
    EXPECT_EQ(tree->Variables().GetObject("Target").Get(), near);

    near->SetActive(false);
    tree->SetEnabled(false);
    tree->SetEnabled(true);
    engine.Tick();  // only `far` is left, beyond the limit
    EXPECT_EQ(tree->LastStatus(), TaskStatus::Failure);
    // A failed search empties the result and does not leave the object found earlier in it.
    EXPECT_TRUE(tree->Variables().GetObject("Target").IsEmpty());
}

// The wait takes 0.5 x 60 = 30 frames after the one in which it was entered, 31 in all. The second
// tree sits on an object without an agent, and Wander fails there on the first tick.
TEST_F(Movement, WaitCountsGameTimeAndTasksWithoutAnAgentFail) {
    BehaviourTree* tree = Run(R"({"type": "Wait", "duration": 0.5})");
    EXPECT_EQ(FramesToAnswer(tree), 31);  // entered in the first frame, done 0.5 s later
    EXPECT_EQ(tree->LastStatus(), TaskStatus::Success);

    auto* lone = SceneObject::Create("lone")->AddBehaviour<BehaviourTree>();
    lone->SetGraph(Parse(R"({"root": {"type": "Wander"}})"));
    engine.Tick();
    EXPECT_EQ(lone->LastStatus(), TaskStatus::Failure);
}

}  // namespace
