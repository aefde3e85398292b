/*
 * Runs a camera brain frame by frame and checks which virtual camera it shows, how it moves from
 * one to another, and how a shake is laid over the shot. The tests place cameras with Make, change
 * priorities, targets or the time scale, advance the engine, then read the brain's own object for
 * the result. The module's Best answers right after a change, while the brain is read after a
 * tick. Frame counts stand for time at 60 frames a second, so 15 frames are a quarter of a second.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/camera/camera_brain.hpp"
#include "platform/camera/camera_module.hpp"
#include "platform/scene/time.hpp"
#include "support/engine_fixture.hpp"

using namespace engine;

namespace {

class Cameras : public test::EngineFixture {
protected:
    // Declared before the brain, so the module already exists when the first camera behaviour is
    // added.
    CameraModule cameras{engine};
    CameraBrain* brain = SceneObject::Create("Main Camera")->AddBehaviour<CameraBrain>();

    VirtualCamera* Make(const char* name, int priority, Vec3 at) {
        SceneObject* o = SceneObject::Create(name);
        o->SetPosition(at);
        auto* c = o->AddBehaviour<VirtualCamera>();
        // Set after the behaviour was added, so cameras of equal priority are told apart by the
        // order of the Make calls.
        c->Priority = priority;
        return c;
    }
};

TEST_F(Cameras, HighestPriorityIsLiveAndTiesGoToTheLastEnabled) {
    VirtualCamera* a = Make("a", 10, {0, 0, 0});
    VirtualCamera* b = Make("b", 20, {5, 0, 0});
    VirtualCamera* c = Make("c", 20, {9, 0, 0});
    engine.Tick();
    EXPECT_EQ(brain->ActiveVirtualCamera(), c);
    EXPECT_EQ(brain->Obj().Position(), (Vec3{9, 0, 0}));  // the first camera is taken at once
    c->Obj().SetActive(false);
    EXPECT_EQ(cameras.Best(), b);
    b->SetEnabled(false);
    EXPECT_EQ(cameras.Best(), a);
    // Switching back on in the order b, then c makes c the latest again; either way of switching
    // off, by object or by behaviour, takes a camera out of the choice.
    b->SetEnabled(true);
    c->Obj().SetActive(true);
    EXPECT_EQ(cameras.Best(), c);  // enabled last among the twenties
}

TEST_F(Cameras, PriorityChangeBlendsEasedInAndOut) {
    brain->BlendTime = 1.0f;
    VirtualCamera* follow = Make("follow", 10, {0, 0, 0});
    VirtualCamera* win = Make("win", 0, {10, 0, 0});
    win->FieldOfView = 30.0f;
    engine.Tick();
    win->Priority = 11;
    engine.RunFrames(15);  // a quarter of the way: an ease in-out is behind a straight line there
    EXPECT_EQ(brain->ActiveVirtualCamera(), win);
    EXPECT_TRUE(brain->IsBlending());
    EXPECT_NEAR(brain->Obj().Position().x, 10.0f * (0.0625f * 3.0f - 2.0f * 0.015625f), 0.05f);
    engine.RunFrames(15);
    EXPECT_NEAR(brain->Obj().Position().x, 5.0f, 0.05f);
    // Halfway between win's 30 and the 60 that follow has by default: the lens blends along with
    // the position.
    EXPECT_NEAR(brain->FieldOfView(), 45.0f, 0.1f);
    engine.RunFrames(30);
    EXPECT_FALSE(brain->IsBlending());
    EXPECT_EQ(brain->Obj().Position(), (Vec3{10, 0, 0}));
    (void)follow;
}

TEST_F(Cameras, BlendBackMidwayStartsFromWhereTheCameraStands) {
    brain->BlendTime = 1.0f;
    Make("a", 10, {0, 0, 0});
    VirtualCamera* b = Make("b", 0, {10, 0, 0});
    engine.Tick();
    b->Priority = 20;
    engine.RunFrames(30);
    float midway = brain->Obj().Position().x;
    b->Priority = 0;
    engine.Tick();
    // The new blend starts from the brain's current place, near x = 5, not from b at x = 10. One
    // eased frame moves it by under 0.01, where a straight line would already cover 5/60, about
    // 0.083, and miss the tolerance.
    EXPECT_NEAR(brain->Obj().Position().x, midway, 0.05f);  // no jump back
    engine.RunFrames(60);
    EXPECT_EQ(brain->Obj().Position(), Vec3::Zero());
}

TEST_F(Cameras, FollowOffsetAndLookAt) {
    SceneObject* player = SceneObject::Create("player");
    VirtualCamera* c = Make("follow", 10, {});
    c->Follow = player;
    c->FollowOffset = {0, 5, -5};
    c->LookAt = player;
    player->SetPosition({3, 0, 3});
    engine.Tick();
    // The player's position plus the offset: (3, 0, 3) + (0, 5, -5). Looking back at the player is
    // then the direction (0, -5, 5), which normalises to the 0.7071 pair below.
    EXPECT_EQ(brain->Obj().Position(), (Vec3{3, 5, -2}));
    Vec3 forward = brain->Obj().Forward();
    EXPECT_NEAR(forward.y, -0.7071f, 1e-3f);
    EXPECT_NEAR(forward.z, 0.7071f, 1e-3f);
    Destroy(player);
    engine.RunFrames(2);  // targets gone: it holds its last placement
    EXPECT_EQ(brain->Obj().Position(), (Vec3{3, 5, -2}));
}

TEST_F(Cameras, AShakeJoltsTheShotAcrossTheScreenAndSettlesBackOnIt) {
    Make("fixed", 10, {0, 10, -10})->Obj().SetRotation(Quat::Euler(45, 0, 0));
    engine.Tick();
    const Vec3 shot = brain->Obj().Position();
    const Vec3 forward = brain->Obj().Forward();

    brain->Shake(0.3f, 0.25f);
    // It asks for a full second, so had it replaced the first shake, the brain would still be
    // shaking at the check after 16 frames.
    brain->Shake(0.1f, 1.0f);  // weaker than what is running: ignored
    float furthest = 0.0f;
    // 14 frames are about 0.233 s, just inside the 0.25 s, so the shake must still be running
    // after the loop.
    for (int i = 0; i < 14; ++i) {
        engine.Tick();
        const Vec3 off = brain->Obj().Position() - shot;
        EXPECT_LE(off.Length(), 0.3f + 1e-4f);
        EXPECT_NEAR(Vec3::Dot(off, forward), 0.0f, 1e-4f) << "the jolt stays in the screen's plane";
        furthest = std::max(furthest, off.Length());
    }
    EXPECT_GT(furthest, 0.05f);
    EXPECT_TRUE(brain->IsShaking());
    engine.RunFrames(2);  // 16 frames > 0.25 s
    EXPECT_FALSE(brain->IsShaking());
    EXPECT_EQ(brain->Obj().Position(), shot);

    // Held by a pause.
    brain->Shake(0.3f, 0.1f);
    engine.Tick();
    Time::SetTimeScale(0.0f);
    // Half a second of frames, five times the shake's length, passes at time scale 0 without using
    // it up; the 6 frames afterwards bring the total to 7, or 0.117 s.
    engine.RunFrames(30);
    EXPECT_TRUE(brain->IsShaking());
    Time::SetTimeScale(1.0f);
    engine.RunFrames(6);
    EXPECT_FALSE(brain->IsShaking());
}

}  // namespace
