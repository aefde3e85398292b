// Opponents the camera does not show are marked at the edge of the screen, on the side they are.
#include <gtest/gtest.h>

#include "core/level_loader.hpp"
#include "platform/navigation/nav_agent_behaviour.hpp"
#include "platform/render/camera.hpp"
#include "tests/game/flow/flow_fixture.hpp"
#include "ui/hud/edge_markers.hpp"

namespace {

class Markers : public test::FlowFixture {
protected:
    void Start() {
        Boot();
        engine::FindFirst<LevelLoader>()->levels = {SceneWrapper{2, true}};
        UntilReady();
        markers = engine::FindFirst<EdgeMarkers>();
        ASSERT_TRUE(markers);
        ASSERT_GE(markers->Markers.size(), 3u);
    }
    // Puts a bot at `at`, where its walking cannot take it back on screen within a frame.
    void Move(Player* bot, engine::Vec3 at) {
        if (auto* agent = bot->GetBehaviour<engine::NavAgent>()) agent->SetEnabled(false);
        bot->Health = bot->CurrentHealth = 1e6f;  // the user fires at whoever comes near
        bot->Obj().SetPosition(at);
    }
    EdgeMarkers* markers = nullptr;
};

TEST_F(Markers, AnOpponentOffScreenIsMarkedOnItsSideAndOnlyWhileTheMatchIsOn) {
    Start();
    const engine::Camera* camera = engine::Camera::Main();
    ASSERT_TRUE(camera);
    Player* user = Mode()->UserPlayer.Get();
    const auto& bots = Mode()->Enemies();
    for (const auto& b : bots) Move(b.Get(), user->Obj().Position() + engine::Vec3{1, 0, 1});  // all in view
    Frames(1);
    EXPECT_EQ(markers->Shown(), 0) << "nothing marked before the match";

    BeginMatch();
    for (const auto& b : bots)
        Move(b.Get(), user->Obj().Position() + engine::Vec3{0, 0, 90});  // out of reach
    Frames(100);  // the camera has swung over to the user
    for (const auto& b : bots) Move(b.Get(), user->Obj().Position() + engine::Vec3{1, 0, 1});
    Frames(1);  // too short a time for anyone to fall
    EXPECT_EQ(markers->Shown(), 0) << "everyone is in view";
    Move(bots[0].Get(), user->Obj().Position() + engine::Vec3{-60, 0, 0});  // far off to the left
    Frames(1);
    ASSERT_EQ(markers->Shown(), 1);
    engine::Vec3 c[4];
    markers->Markers[0]->WorldCorners(c);
    const float x = (c[0].x + c[2].x) * 0.5f, y = (c[0].y + c[2].y) * 0.5f;
    EXPECT_NEAR(x, markers->EdgeInset, 1.0f) << "pinned to the left edge";
    EXPECT_GT(y, 0.0f);
    EXPECT_LT(y, float(camera->PixelHeight()));

    // Behind the camera (below the screen's bottom edge as the player sees the arena).
    Move(bots[1].Get(), user->Obj().Position() + engine::Vec3{0, 0, -80});
    Frames(1);
    EXPECT_EQ(markers->Shown(), 2);

    Win();
    Frames(1);
    EXPECT_EQ(markers->Shown(), 0) << "the match is over";
}

}  // namespace
