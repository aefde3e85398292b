// Bullets on their swept path: they never pass through thin walls or characters, and their first hit is
// reported the way the bullet code expects.
#include <cmath>

#include "physics_fixture.hpp"

using namespace physics_test;

namespace {

struct Target {
    const char* name;
    bool capsule;
};

class FastBodyTunnelling : public ::testing::TestWithParam<Target> {};

TEST_P(FastBodyTunnelling, SmallBodyAt200NeverPassesThrough) {
    // Many start offsets, so that the wall falls at every phase of the 4-unit step.
    for (int offset = 0; offset < 20; ++offset) {
        PhysicsWorld w;
        ColliderId target;
        if (GetParam().capsule) {
            ControllerDesc cd;
            cd.position = {0, 0, 10};
            cd.center = {0, 1, 0};
            cd.radius = 0.5f;
            cd.height = 2;
            target = w.ControllerCollider(w.CreateController(cd));
        } else {
            target = AddBox(w, {0, 1, 10}, {4, 4, 0.3f});
        }
        auto bullet = AddBall(w, {0, 1, offset * 0.2f}, 0.1f, 0, true, 0.05f);
        w.SetUseGravity(bullet.body, false);
        int hits = 0;
        for (int step = 0; step < 20; ++step) {
            w.SetVelocity(bullet.body, {0, 0, 200});
            w.Step();
            for (const ContactEvent& e : ContactsOf(w, bullet.collider, target))
                if (e.kind == ContactEvent::Kind::Begin) ++hits;
            if (hits) break;
        }
        EXPECT_EQ(hits, 1) << GetParam().name << " offset " << offset;
        EXPECT_LT(w.GetPose(bullet.body).position.z, 10.0f) << GetParam().name << " offset " << offset;
    }
}

INSTANTIATE_TEST_SUITE_P(Targets, FastBodyTunnelling,
                         ::testing::Values(Target{"wall", false}, Target{"capsule", true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(FastBody, FirstHitReportsVelocityBackAndImpulseAgainstTravel) {
    PhysicsWorld w;
    ColliderId wall = AddBox(w, {0, 1, 10}, {4, 4, 0.3f});
    const float mass = 0.05f;
    auto bullet = AddBall(w, {0, 1, 0}, 0.1f, 0, true, mass);
    w.SetUseGravity(bullet.body, false);
    const Vec3 travel{0, 0, 150};
    std::vector<ContactEvent> hits;
    for (int step = 0; step < 10 && hits.empty(); ++step) {
        w.SetVelocity(bullet.body, travel);
        w.Step();
        hits = ContactsOf(w, bullet.collider, wall);
    }
    ASSERT_EQ(hits.size(), 1u);
    const ContactEvent& e = hits[0];
    EXPECT_EQ(e.kind, ContactEvent::Kind::Begin);
    EXPECT_EQ(e.bodyA, bullet.body);
    EXPECT_TRUE(e.bodyB.IsNone());
    // Relative velocity: the bullet's own, reversed.
    EXPECT_NEAR(e.relativeVelocity.z, -150.0f, 1e-3f);
    // Impulse: the bullet's mass times its change of velocity; -15 x impulse pushes along the travel.
    EXPECT_NEAR(e.impulse.z, -mass * 150.0f, 1e-3f);
    EXPECT_GT((e.impulse * -15.0f).z, 0.0f);
    EXPECT_NEAR(e.normal.z, -1.0f, 1e-3f);
    ASSERT_EQ(e.pointCount, 1);
    EXPECT_NEAR(e.points[0].point.z, 10 - 0.15f, 1e-2f);
    // It stopped at the wall's face and, from now on, is an ordinary body left to the solver.
    EXPECT_NEAR(w.GetPose(bullet.body).position.z, 10 - 0.15f - 0.1f, 1e-2f);
    EXPECT_NEAR(w.Velocity(bullet.body).z, 0.0f, 1e-3f);

    // The pair is not reported as beginning again while the bullet rests against the wall.
    Tally t = StepAndCount(w, bullet.collider, 5);
    EXPECT_EQ(t.begins, 0);
}

TEST(FastBody, HitPassesItsMomentumToALooseBody) {
    PhysicsWorld w;
    auto crate = AddCrate(w, {0, 1, 10});
    w.SetUseGravity(crate.body, false);
    auto bullet = AddBall(w, {0, 1, 0}, 0.1f, 0, true, 0.1f);
    w.SetUseGravity(bullet.body, false);
    bool hit = false;
    for (int step = 0; step < 10 && !hit; ++step) {
        w.SetVelocity(bullet.body, {0, 0, 150});
        w.Step();
        hit = !ContactsOf(w, bullet.collider, crate.collider).empty();
    }
    ASSERT_TRUE(hit);
    // 0.1 kg at 150 u/s stopped dead gives a 1 kg crate 15 u/s along the travel.
    EXPECT_NEAR(w.Velocity(crate.body).z, 15.0f, 0.5f);
}

TEST(FastBody, SlowBodyStaysWithTheSolver) {
    PhysicsWorld w;
    AddFloor(w);
    auto ball = AddBall(w, {0, 0.5f, 0}, 0.1f, 0, true);
    w.SetVelocity(ball.body, {1, 0, 0});
    for (int i = 0; i < 25; ++i) w.Step();
    // Rolled along the floor with the solver's friction, not flown.
    Pose p = w.GetPose(ball.body);
    EXPECT_NEAR(p.position.y, 0.1f, 0.02f);
    EXPECT_GT(p.position.x, 0.1f);
    EXPECT_LT(p.position.x, 0.6f);
}

TEST(FastBody, LayerMatrixLetsItPassWhatItIgnores) {
    PhysicsWorld w;
    w.SetLayerCollision(16, 9, false);
    AddBox(w, {0, 1, 5}, {4, 4, 0.3f}, 9);
    ColliderId far = AddBox(w, {0, 1, 12}, {4, 4, 0.3f}, 0);
    auto bullet = AddBall(w, {0, 1, 0}, 0.1f, 16, true, 0.05f);
    w.SetUseGravity(bullet.body, false);
    std::vector<ContactEvent> hits;
    for (int step = 0; step < 10 && hits.empty(); ++step) {
        w.SetVelocity(bullet.body, {0, 0, 200});
        w.Step();
        hits = ContactsOf(w, bullet.collider);
    }
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0].colliderB, far);
}

}  // namespace
