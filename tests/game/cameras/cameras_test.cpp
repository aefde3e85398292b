// Which virtual camera is live, the user's rig switching to its win camera, the slow-motion eases and
// the HUD pieces that vanish with the match end.
#include <gtest/gtest.h>

#include "core/base_game_mode.hpp"
#include "core/camera/camera_manager.hpp"
#include "core/camera/disable_on_game_over.hpp"
#include "core/camera/player_camera_controller.hpp"
#include "core/slow_motion_controller.hpp"
#include "platform/camera/camera_brain.hpp"
#include "platform/camera/camera_module.hpp"
#include "platform/scene/time.hpp"
#include "support/engine_fixture.hpp"

namespace {

using engine::SceneObject;
using engine::VirtualCamera;

// Makes cameras, a rig and HUD pieces in a small engine, asks the camera manager or the
// slow-motion controller for a change, and reads back what the next frames do with it. Priorities
// change inside the request itself, but the live camera is the brain's choice and is read after a
// Tick. Both controllers are reached through their static instances, which the constructor sets up
// again for every test, since gtest builds a new fixture for each.
class Cameras : public test::EngineFixture {
protected:
    Cameras() {
        CameraManager::Init();
        SlowMotionController::Init();
    }

    VirtualCamera* Make(const char* name, int priority) {
        auto* c = SceneObject::Create(name)->AddBehaviour<VirtualCamera>();
        c->Priority = priority;
        return c;
    }

    // Members are built before the constructor's body runs, so the camera module is already in the
    // engine when the manager is initialised.
    engine::CameraModule cameras{engine};
};

TEST_F(Cameras, TheRequestedCameraEndsStrictlyHighestWhateverWasAuthored) {
    VirtualCamera* a = Make("a", 50);
    VirtualCamera* b = Make("b", 40);
    VirtualCamera* c = Make("c", 30);
    CameraManager::Instance().SetCameraActive(a);
    // The authored 50, 40 and 30 are gone: the active cameras are renumbered 0, 1, 2 and the
    // requested one then gets 3, one above the rest. Here a gives up its 0 for the 3.
    EXPECT_EQ(a->Priority, 3);
    EXPECT_EQ(b->Priority, 1);
    EXPECT_EQ(c->Priority, 2);

    // A camera on an inactive object is not among those numbered but still ends above them.
    VirtualCamera* hidden = Make("hidden", -5);
    hidden->Obj().SetActive(false);
    CameraManager::Instance().SetCameraActive(hidden);
    EXPECT_EQ(a->Priority, 0);
    EXPECT_EQ(b->Priority, 1);
    EXPECT_EQ(c->Priority, 2);
    EXPECT_EQ(hidden->Priority, 3);
}

TEST_F(Cameras, TheRigStartsOnItsFollowCameraAndSwingsToTheWinCamera) {
    SceneObject::Create("Main Camera")->AddBehaviour<engine::CameraBrain>();
    VirtualCamera* level = Make("level overview", 100);
    VirtualCamera* follow = Make("follow", 0);
    VirtualCamera* win = Make("win", 0);
    auto* rig = SceneObject::Create("rig")->AddBehaviour<PlayerCameraController>();
    rig->FollowCamera = follow;
    rig->WinCamera = win;
    EXPECT_EQ(CameraManager::Instance().ActiveCamera(), nullptr);  // the brain has not chosen yet

    engine.Tick();
    EXPECT_EQ(CameraManager::Instance().ActiveCamera(), follow);
    // The overview camera was authored at 100 and the follow camera at 0, so the rig's request
    // must have reordered them.
    EXPECT_LT(level->Priority, follow->Priority);

    rig->SetCameraWinActive();
    engine.Tick();
    EXPECT_EQ(CameraManager::Instance().ActiveCamera(), win);
    rig->SetCameraFollowActive();
    engine.Tick();
    EXPECT_EQ(CameraManager::Instance().ActiveCamera(), follow);
}

TEST_F(Cameras, SlowMotionWithoutDurationJumpsInTheSameFrame) {
    SlowMotionController& slowmo = SlowMotionController::Instance();
    slowmo.DurationIn = 0;
    slowmo.SlowmoTimeScale = 0.25f;
    slowmo.ToSlowmo();
    // No Tick has run since the call, so a zero duration must set the scale directly instead of
    // starting an ease.
    EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 0.25f);
    EXPECT_FALSE(slowmo.InProgress);
}

TEST_F(Cameras, SlowMotionEasesInGameTimeAndStopsWithinOnePercent) {
    SlowMotionController& slowmo = SlowMotionController::Instance();
    slowmo.DurationIn = 100;
    slowmo.SlowmoTimeScale = 0.5f;
    slowmo.ToSlowmo();
    EXPECT_TRUE(slowmo.InProgress);
    EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 1.0f);  // the first step is at t = 0

    int frames = 0;
    float previous = 1.0f;
    // The cap of 100 frames ends the loop if the ease never finishes; the ASSERT after it tells
    // the two endings apart.
    while (slowmo.InProgress && frames < 100) {
        engine.Tick();
        ++frames;
        EXPECT_LE(engine::Time::TimeScale(), previous);
        previous = engine::Time::TimeScale();
    }
    ASSERT_FALSE(slowmo.InProgress);
    // 100 ms of game time is six frames at full speed; slowing down stretches it.
    EXPECT_GT(frames, 6);
    EXPECT_GE(engine::Time::TimeScale(), 0.5f);
    // The whole change is 0.5, and one percent of that is 0.005, so the ease may stop anywhere
    // from 0.5 to 0.505. The last term is slack for float rounding.
    EXPECT_LE(engine::Time::TimeScale(), 0.5f + 0.5f * 0.01f + 1e-6f);

    // Back to normal from halfway into another ease: it starts from where the abandoned one stood.
    slowmo.DurationIn = 1000;
    slowmo.DurationOut = 200;
    slowmo.SlowmoTimeScale = 0.1f;
    engine::Time::SetTimeScale(1.0f);
    slowmo.ToSlowmo();
    // Twenty frames are a third of a second at most, well short of the 1000 ms ease, so it is
    // still under way when it is abandoned.
    engine.RunFrames(20);
    const float midway = engine::Time::TimeScale();
    ASSERT_LT(midway, 1.0f);
    ASSERT_GT(midway, 0.1f);
    slowmo.ToNormal();
    // Read before any Tick: a restart from slow motion's target, or from 1, would show here as a
    // jump.
    EXPECT_FLOAT_EQ(engine::Time::TimeScale(), midway);
    engine.RunFrames(60);
    EXPECT_FALSE(slowmo.InProgress);
    // The one percent is taken of the distance left to cover. With midway at 0.6 that distance is
    // 0.4, and the scale must end at 0.996 or above.
    EXPECT_GE(engine::Time::TimeScale(), 1.0f - (1.0f - midway) * 0.01f - 1e-6f);
    EXPECT_LE(engine::Time::TimeScale(), 1.0f);
}

TEST_F(Cameras, AHudPieceDisappearsInTheFrameTheMatchEndIsAnnounced) {
    auto* mode = SceneObject::Create("mode")->AddBehaviour<BaseGameMode>();
    SceneObject* hud = SceneObject::Create("hud");
    hud->AddBehaviour<DisableOnGameOver>();
    // Gives the HUD piece a frame to start in before the event is raised.
    engine.Tick();
    ASSERT_TRUE(hud->ActiveFlag());
    mode->OnGameOver.Raise(nullptr, false);
    // No Tick lies between the announcement and this check, so the piece must switch off inside
    // the event call.
    EXPECT_FALSE(hud->ActiveFlag());
}

TEST_F(Cameras, WithoutAGameModeTheHudPieceStaysAndSaysWhy) {
    SceneObject* hud = SceneObject::Create("hud");
    hud->AddBehaviour<DisableOnGameOver>();
    engine.Tick();
    EXPECT_TRUE(hud->ActiveFlag());
    EXPECT_TRUE(log.Contains("no game mode"));
}

}  // namespace
