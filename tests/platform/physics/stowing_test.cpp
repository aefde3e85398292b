// Bodies allowed to be stowed leave the simulation once they have slept a while; whatever could tell
// (a query, a body or kinematic moving in, a change made to them, the ground going) finds them as if
// they had stayed.
#include <cmath>
#include <functional>

#include "tests/platform/physics/physics_fixture.hpp"

namespace {

using namespace physics_test;

BodyAndCollider AddStowableCrate(PhysicsWorld& w, Vec3 at, int layer = 0) {
    BodyDesc b;
    b.pose.position = at;
    b.stowWhenAsleep = true;
    BodyId body = w.CreateBody(b);
    ColliderDesc c = ColliderDesc::Box({1, 1, 1});
    c.layer = layer;
    return {body, w.CreateCollider(c, body)};
}

// A kinematic body with one box collider: a character walking by, or a broken crate's frame.
BodyAndCollider AddKinematicBox(PhysicsWorld& w, Vec3 at, Vec3 size) {
    BodyDesc d;
    d.kinematic = true;
    d.pose.position = at;
    BodyId body = w.CreateBody(d);
    return {body, w.CreateCollider(ColliderDesc::Box(size), body)};
}

// Steps until the body is stowed (at most `limit` steps), counting its contact begins and ends.
struct Events {
    int begins = 0, ends = 0;
};
bool StepUntilStowed(PhysicsWorld& w, BodyId body, ColliderId collider, Events& events, int limit = 400) {
    for (int i = 0; i < limit && !w.IsStowed(body); ++i) {
        w.Step();
        for (const ContactEvent& e : ContactsOf(w, collider)) {
            events.begins += e.kind == ContactEvent::Kind::Begin;
            events.ends += e.kind == ContactEvent::Kind::End;
        }
    }
    return w.IsStowed(body);
}

TEST(Stowing, AStowedBodyIsFoundByTheQueriesThatCouldFindIt) {
    PhysicsWorld w;
    AddFloor(w);
    auto crate = AddStowableCrate(w, {0, 0.5f, 0});
    Events events;
    ASSERT_TRUE(StepUntilStowed(w, crate.body, crate.collider, events));
    EXPECT_TRUE(w.IsSleeping(crate.body));
    EXPECT_EQ(events.begins, 1) << "it landed on the floor once";

    // A ray that may stop at its layer finds it, and brings it back for good measure.
    auto hit = w.CastRay({0, 5, 0}, {0, -1, 0}, 10);
    ASSERT_TRUE(hit.has_value());
    EXPECT_TRUE(hit->collider == crate.collider);
    EXPECT_NEAR(hit->point.y, 1.0f, 1e-3f);
    EXPECT_FALSE(w.IsStowed(crate.body));
    EXPECT_TRUE(w.IsSleeping(crate.body));
    // One that may not leaves it stowed.
    ASSERT_TRUE(StepUntilStowed(w, crate.body, crate.collider, events));
    EXPECT_FALSE(w.CastRay({0, 5, 0}, {0, -1, 0}, 10, LayerBit(5)).has_value());
    EXPECT_TRUE(w.IsStowed(crate.body));
}

// The same knock, on a crate that stays in the simulation and on one stowed: the same touches begin and
// end, and it comes to rest in about the same place (the simulation's own order of work differs).
TEST(Stowing, AStowedBodyKnockedAboutMovesAsOneThatStayed) {
    struct Outcome {
        int begins = 0, ends = 0;
        Vec3 at;
    } outcome[2];
    for (int stow = 0; stow < 2; ++stow) {
        PhysicsWorld w;
        AddFloor(w);
        BodyDesc b;
        b.pose.position = {0, 0.5f, 0};
        b.stowWhenAsleep = stow == 1;
        BodyId body = w.CreateBody(b);
        ColliderId crate = w.CreateCollider(ColliderDesc::Box({1, 1, 1}), body);
        for (int i = 0; i < 400; ++i) w.Step();
        EXPECT_EQ(w.IsStowed(body), stow == 1);
        auto ball = AddBall(w, {-3, 0.25f, 0}, 0.25f, 0, false, 4.0f);
        w.SetVelocity(ball.body, {8, 0, 0});
        for (int i = 0; i < 200; ++i) {
            w.Step();
            for (const ContactEvent& e : ContactsOf(w, crate)) {
                if (e.colliderA == ball.collider || e.colliderB == ball.collider) continue;
                outcome[stow].begins += e.kind == ContactEvent::Kind::Begin;
                outcome[stow].ends += e.kind == ContactEvent::Kind::End;
            }
        }
        outcome[stow].at = w.GetPose(body).position;
    }
    EXPECT_GT(outcome[1].at.x, 1.0f) << "knocked along";
    EXPECT_EQ(outcome[1].begins, outcome[0].begins);
    EXPECT_EQ(outcome[1].ends, outcome[0].ends);
    EXPECT_LT(Vec3::Distance(outcome[1].at, outcome[0].at), 0.2f);
}

TEST(Stowing, WhatWakesASleepingBodyWakesAStowedOne) {
    struct Case {
        const char* what;
        std::function<void(PhysicsWorld&, BodyAndCollider crate, ColliderId floor)> act;
        std::function<bool(const PhysicsWorld&, BodyAndCollider crate)> moved;
    } cases[] = {
        {"the floor taken away",
         [](PhysicsWorld& w, BodyAndCollider, ColliderId floor) { w.RemoveCollider(floor); },
         [](const PhysicsWorld& w, BodyAndCollider c) { return w.GetPose(c.body).position.y < 0.0f; }},
        {"a push",
         [](PhysicsWorld& w, BodyAndCollider c, ColliderId) {
             w.AddForce(c.body, {5, 0, 0}, ForceKind::VelocityChange);
         },
         [](const PhysicsWorld& w, BodyAndCollider c) { return w.GetPose(c.body).position.x > 0.5f; }},
        {"a kinematic paddle swept in",
         [](PhysicsWorld& w, BodyAndCollider, ColliderId) {
             BodyDesc d;
             d.kinematic = true;
             d.pose.position = {-2, 0.5f, 0};
             BodyId paddle = w.CreateBody(d);
             w.CreateCollider(ColliderDesc::Box({0.5f, 1, 2}), paddle);
             for (int i = 1; i <= 30; ++i) {
                 w.MovePose(paddle, {{-2.0f + 0.1f * static_cast<float>(i), 0.5f, 0}, Quat::Identity()});
                 w.Step();
             }
         },
         [](const PhysicsWorld& w, BodyAndCollider c) { return w.GetPose(c.body).position.x > 0.3f; }},
        {"allowed no more",
         [](PhysicsWorld& w, BodyAndCollider c, ColliderId) { w.SetStowWhenAsleep(c.body, false); },
         [](const PhysicsWorld& w, BodyAndCollider c) { return !w.IsStowed(c.body); }},
    };
    for (const Case& c : cases) {
        PhysicsWorld w;
        ColliderId floor = AddFloor(w);
        auto crate = AddStowableCrate(w, {0, 0.5f, 0});
        Events events;
        ASSERT_TRUE(StepUntilStowed(w, crate.body, crate.collider, events)) << c.what;
        c.act(w, crate, floor);
        for (int i = 0; i < 60; ++i) w.Step();
        EXPECT_TRUE(c.moved(w, crate)) << c.what;
    }
}

// A kinematic body walking by close enough to be near, but never touching, leaves a sleeping body
// asleep, and once it has gone a stowed one goes back soon; walking into it wakes it as before.
TEST(Stowing, APasserByThatNeverTouchesWakesNothingAndTheBodyIsStowedAgainSoonAfter) {
    // The walker's side runs 6 cm clear of the crate's (near enough for the library to pair them), or
    // 40 cm into it.
    for (const float walkerZ : {1.06f, 0.6f}) {
        const bool touches = walkerZ < 1.0f;
        SCOPED_TRACE(touches ? "walked into" : "passed by");
        PhysicsWorld w;
        AddFloor(w);
        auto crate = AddStowableCrate(w, {0, 0.5f, 0});
        Events events;
        ASSERT_TRUE(StepUntilStowed(w, crate.body, crate.collider, events));
        BodyId walker = AddKinematicBox(w, {-3, 0.5f, walkerZ}, {0.5f, 1, 1}).body;
        bool woke = false, broughtBack = false;
        int lastBack = 0;
        for (int i = 1; i <= 80; ++i) {
            w.MovePose(walker, {{-3.0f + 0.1f * static_cast<float>(i), 0.5f, walkerZ}, Quat::Identity()});
            w.Step();
            woke |= !w.IsSleeping(crate.body);
            if (!w.IsStowed(crate.body)) {
                broughtBack = true;
                lastBack = i;
            }
        }
        EXPECT_TRUE(broughtBack) << "it came back while the walker was near";
        const float moved = (w.GetPose(crate.body).position - Vec3{0, 0.5f, 0}).Length();
        if (touches) {
            EXPECT_TRUE(woke);
            EXPECT_GT(moved, 0.1f) << "pushed aside";
        } else {
            EXPECT_FALSE(woke);
            EXPECT_LT(moved, 1e-3f);
            EXPECT_TRUE(w.IsStowed(crate.body));
            // The walker is clear of it from step 35 on.
            EXPECT_LT(lastBack, 60) << "stowed again within a few steps of the walker going";
        }
    }
}

// A broken crate's frame: kinematic, every collider off, its pieces stowed around it. It meets nothing,
// so it brings none of them back, even moved or given a new mass once it has emptied.
TEST(Stowing, AnEmptyKinematicFrameBringsBackNoneOfThePiecesAroundIt) {
    PhysicsWorld w;
    AddFloor(w);
    auto piece = AddStowableCrate(w, {0, 0.5f, 0});
    Events events;
    ASSERT_TRUE(StepUntilStowed(w, piece.body, piece.collider, events));

    auto [frame, solid] = AddKinematicBox(w, {0, 0.5f, 0}, {2, 2, 2});
    w.SetEnabled(solid, false);
    w.SetMass(frame, 14);
    w.SetConstraints(frame, kFreezeRotation);
    bool broughtBack = false;
    for (int i = 1; i <= 100; ++i) {
        w.MovePose(frame, {{0.01f * static_cast<float>(i), 0.5f, 0}, Quat::Identity()});
        w.Step();
        broughtBack |= !w.IsStowed(piece.body);
    }
    EXPECT_FALSE(broughtBack);
    EXPECT_NEAR(w.Velocity(frame).x, 0.01f / kDefaultFixedStep, 1e-3f) << "it still reports its moves";
}

}  // namespace
