// Trigger enter and exit: once per overlapping pair, and only where a body or a controller is involved.
#include "physics_fixture.hpp"

using namespace physics_test;

namespace {

// Without a body the trigger stands in the world by itself and `at` is its world position.
ColliderId AddTrigger(PhysicsWorld& w, Vec3 at, Vec3 size, BodyId body = {}) {
    ColliderDesc d = ColliderDesc::Box(size);
    d.pose.position = at;
    d.trigger = true;
    return w.CreateCollider(d, body);
}

// The zone spans y = 4.5 to 5.5. There is no floor, so the ball keeps falling, and a centre below
// 4 means that it has left the zone completely.
TEST(Triggers, BodyFallingThroughStaticTriggerEntersAndExitsOnce) {
    PhysicsWorld w;
    ColliderId zone = AddTrigger(w, {0, 5, 0}, {3, 1, 3});
    auto ball = AddBall(w, {0, 8, 0}, 0.25f);
    Tally t = StepAndCount(w, zone, 80);
    EXPECT_EQ(t.enters, 1);
    EXPECT_EQ(t.exits, 1);
    EXPECT_EQ(t.begins, 0) << "a trigger never makes contacts";
    EXPECT_LT(w.GetPose(ball.body).position.y, 4.0f) << "and never stops what passes";
}

TEST(Triggers, ControllerWalkingThroughEntersAndExitsOnce) {
    PhysicsWorld w;
    AddFloor(w);
    ColliderId zone = AddTrigger(w, {3, 1, 0}, {1, 2, 1});
    ControllerDesc cd;
    cd.center = {0, 1, 0};
    ControllerId ctrl = w.CreateController(cd);
    Tally t;
    std::vector<TriggerEvent> enters;
    for (int i = 0; i < 100; ++i) {
        // A hundred moves of 0.1 ask for 10 units along x, well past the zone, which spans x = 2.5
        // to 3.5. The world is stepped after each move, and the events are read after that step.
        w.Move(ctrl, {0.1f, -0.05f, 0});
        w.Step();
        for (const TriggerEvent& e : TriggersOf(w, zone))
            if (e.kind == TriggerEvent::Kind::Enter) enters.push_back(e);
        Count(w, zone, t);
    }
    EXPECT_GT(w.Position(ctrl).x, 6.0f) << "walked through it";
    EXPECT_EQ(t.enters, 1);
    EXPECT_EQ(t.exits, 1);
    ASSERT_EQ(enters.size(), 1u);
    // TriggersOf has turned the event to the zone's side, so the trigger is A and the controller
    // is B.
    EXPECT_TRUE(enters[0].aIsTrigger);
    EXPECT_EQ(enters[0].controllerB, ctrl);
}

TEST(Triggers, MovingStaticTriggerMeetsKinematicBodyButNotStaticCollider) {
    PhysicsWorld w;
    BodyDesc bd;
    bd.kinematic = true;
    bd.pose.position = {5, 1, 0};
    BodyId bot = w.CreateBody(bd);
    ColliderId botCapsule = w.CreateCollider(ColliderDesc::Capsule(0.5f, 2), bot);
    ColliderId wall = AddBox(w, {5, 1, 5}, {1, 2, 1});
    ColliderId pickup = AddTrigger(w, {0, 1, 0}, {0.5f, 0.5f, 0.5f});
    // One tally for each partner, both read after the same step, so the two meetings are told
    // apart.
    Tally atBot, atWall;
    // A pickup flown by a tween: its pose is set every frame, and it passes through the bot, then the wall.
    for (int i = 0; i <= 100; ++i) {
        // The pickup flies along x for 50 steps until it reaches the bot at x = 5, then along z.
        // At i = 75 it is at z = 5, the middle of the wall.
        float x = std::min(5.0f, i * 0.1f);
        float z = i <= 50 ? 0.0f : (i - 50) * 0.2f;
        w.SetColliderPose(pickup, {{x, 1, z}, {}});
        w.Step();
        Count(w, botCapsule, atBot);
        Count(w, wall, atWall);
    }
    EXPECT_EQ(atBot.enters, 1);
    EXPECT_EQ(atBot.exits, 1);
    EXPECT_EQ(atWall.enters, 0) << "two static colliders never meet";
}

TEST(Triggers, TriggerOnABodyFollowsIt) {
    PhysicsWorld w;
    BodyDesc bd;
    bd.kinematic = true;
    BodyId bot = w.CreateBody(bd);
    ColliderDesc collector = ColliderDesc::Sphere(1.0f);
    collector.trigger = true;
    // The pose is relative to the body: with the body at (10, 0, 0) the sphere's centre is at (10,
    // 1, 0), exactly on the coin.
    collector.pose.position = {0, 1, 0};
    ColliderId trigger = w.CreateCollider(collector, bot);
    ColliderId coin = AddBox(w, {10, 1, 0}, {0.2f, 0.2f, 0.2f});
    Tally t = StepAndCount(w, trigger, 2);
    EXPECT_EQ(t.enters, 0);
    w.SetPose(bot, {{10, 0, 0}, {}});
    t = StepAndCount(w, trigger, 2);
    EXPECT_EQ(t.enters, 1);
    EXPECT_EQ(TriggersOf(w, coin).size(), 0u) << "reported once, in the last step but one";
}

TEST(Triggers, DisablingEndsSilentlyAndReenablingEntersAgain) {
    PhysicsWorld w;
    ColliderId zone = AddTrigger(w, {0, 0, 0}, {3, 3, 3});
    BodyDesc bd;
    // Without gravity the sphere stays inside the zone throughout, so the zone's enabled switch is
    // the only thing that can cause events.
    bd.useGravity = false;
    BodyId body = w.CreateBody(bd);
    w.CreateCollider(ColliderDesc::Sphere(0.5f), body);
    EXPECT_EQ(StepAndCount(w, zone, 3).enters, 1);
    w.SetEnabled(zone, false);
    Tally off = StepAndCount(w, zone, 3);
    // The sum is checked so that an exit on disabling fails the test just as a new enter would.
    EXPECT_EQ(off.enters + off.exits, 0);
    w.SetEnabled(zone, true);
    // The sphere never moved, yet the pair counts as new once the zone is back, so a second enter
    // is due.
    EXPECT_EQ(StepAndCount(w, zone, 3).enters, 1);
}

}  // namespace
