/*
 * Loads a small walled level through the scene and navigation modules and checks that an agent
 * walks round the wall, stops and resumes, reappears elsewhere and obeys a behaviour tree. The
 * fixture registers BuildPen as the builder of scene 1, boots, starts the load and ticks once
 * before it picks out the agent; the tests then move time on by ticking the engine.
 */
#include <gtest/gtest.h>

#include "platform/ai/behaviour_tree.hpp"
#include "platform/ai/behaviour_tree_module.hpp"
#include "platform/navigation/nav_agent_behaviour.hpp"
#include "platform/navigation/navigation_module.hpp"
#include "platform/physics/collider.hpp"
#include "support/engine_fixture.hpp"

using namespace engine;

namespace {

void Box(Scene& s, const char* name, Vec3 at, Vec3 size) {
    SceneObject* o = s.CreateRoot(name);
    o->SetPosition(at);
    o->SetFlags(kObjectNavigationStatic);
    o->AddBehaviour<BoxCollider>()->size = size;
}

// A floor with a wall across the middle that has a gap at one end.
void BuildPen(Scene& s) {
    // Centred at y = -0.5 and 1 high, the floor has its top at y = 0, where the bot is placed.
    Box(s, "floor", {0, -0.5f, 0}, {20, 1, 20});
    // The wall spans x from -10 to 6 on a floor that reaches x = 10, so the way across lies
    // between 6 and 10.
    Box(s, "wall", {-2, 1, 0}, {16, 2, 1});
    // The bot must stay the third root made here, because the fixture fetches it as Root(2).
    SceneObject* bot = s.CreateRoot("bot");
    bot->SetPosition({-4, 0, -5});
    bot->AddBehaviour<NavAgent>();
}

class NavigationBehaviours : public ::testing::Test {
protected:
    NavigationBehaviours() {
        engine.Scenes().SetBuildList({{"scenes/Boot.json", nullptr}, {"scenes/Pen.json", BuildPen}});
        engine.Boot();
        engine.Scenes().BeginLoad(1);
        engine.Tick();
        level = engine.Scenes().SceneAtBuildIndex(1);
        agent = level->Root(2)->GetBehaviour<NavAgent>();
    }
    LogCapture log;
    Engine engine;
    NavigationModule navigation{engine};
    BehaviourTreeModule trees{engine};
    Scene* level = nullptr;
    NavAgent* agent = nullptr;
};

}  // namespace

TEST_F(NavigationBehaviours, LevelLoadBakesTheMeshAndAgentsWalkAroundWalls) {
    ASSERT_NE(navigation.Mesh(), nullptr);
    ASSERT_NE(agent, nullptr);
    ASSERT_TRUE(agent->SetDestination({-4, 0, 5}));  // straight line crosses the wall
    // Keeps the largest x reached, despite the name; the gap starts at x = 6, so passing 5.5 shows
    // the detour.
    float minX = 0;
    for (int i = 0; i < 60 * 15; ++i) {
        engine.Tick();
        minX = std::max(minX, agent->Obj().Position().x);
    }
    Vec3 p = agent->Obj().Position();
    EXPECT_NEAR(p.x, -4.0f, 0.5f);
    EXPECT_NEAR(p.z, 5.0f, 0.5f);
    EXPECT_GT(minX, 5.5f);  // went round the end of the wall
}

TEST_F(NavigationBehaviours, DisabledAgentStandsAndDeadAgentRejoinsWhereItReappears) {
    agent->SetDestination({8, 0, -5});
    engine.RunFrames(30);
    agent->SetEnabled(false);
    Vec3 stood = agent->Obj().Position();
    engine.RunFrames(30);
    EXPECT_EQ(agent->Obj().Position(), stood);
    agent->SetEnabled(true);
    engine.RunFrames(30);
    EXPECT_GT(agent->Obj().Position().x, stood.x + 0.5f);

    agent->Obj().SetActive(false);  // dies
    agent->Obj().SetPosition({-8, 0, -8});
    agent->Obj().SetActive(true);  // respawns elsewhere
    engine.Tick();
    EXPECT_NEAR(agent->Obj().Position().x, -8.0f, 0.3f);
    // The target is the wall's centre and its faces lie at z = -0.5 and 0.5, so |z| above 0.4
    // means the agent was put out at a side.
    EXPECT_TRUE(agent->PlaceAt({-2, 1, 0}));  // into the wall: lands beside it
    EXPECT_GT(std::abs(agent->Obj().Position().z), 0.4f);
}

TEST_F(NavigationBehaviours, BehaviourTreeMovementTasksDriveTheAgent) {
    SceneObject* goal = SceneObject::Create("goal");
    goal->SetPosition({-4, 0, 5});
    auto* tree = agent->Obj().AddBehaviour<BehaviourTree>();
    tree->SetGraph(BehaviourTreeAsset::Parse(
        R"({"variables": [{"name": "Target", "type": "object"}], "restartWhenComplete": false,
            "root": {"type": "MoveToObject", "target": {"var": "Target"}, "arriveDistance": 0.6}})",
        trees.Tasks(), "test tree"));
    tree->Variables().SetObject("Target", goal);
    for (int i = 0; i < 60 * 15 && !tree->IsComplete(); ++i) engine.Tick();
    EXPECT_EQ(tree->LastStatus(), TaskStatus::Success);
    // The tree's arrive distance of 0.6 plus 0.2 of slack.
    EXPECT_LE(Vec3::Distance(agent->Obj().Position(), goal->Position()), 0.8f);
}
