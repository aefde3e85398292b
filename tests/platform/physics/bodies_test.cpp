// Bodies: forces, drag, gravity, sleep, constraints, and adding, disabling and removing things while
// the world runs.
#include "physics_fixture.hpp"

using namespace physics_test;

namespace {

BodyId FreeBody(PhysicsWorld& w, float mass = 2) {
    BodyDesc d;
    d.mass = mass;
    d.useGravity = false;
    d.angularDrag = 0;
    BodyId b = w.CreateBody(d);
    w.CreateCollider(ColliderDesc::Sphere(0.5f), b);
    return b;
}

TEST(Bodies, ForceModesChangeVelocityAsTheirUnitsSay) {
    struct Case {
        ForceKind mode;
        float expected;  // after one 0.02 s step, 10 units on 2 kg
    };
    for (Case c : {Case{ForceKind::Force, 0.1f}, Case{ForceKind::Acceleration, 0.2f},
                   Case{ForceKind::Impulse, 5.0f}, Case{ForceKind::VelocityChange, 10.0f}}) {
        PhysicsWorld w;
        BodyId b = FreeBody(w);
        w.AddForce(b, {10, 0, 0}, c.mode);
        w.Step();
        EXPECT_NEAR(w.Velocity(b).x, c.expected, 1e-4f) << static_cast<int>(c.mode);
        w.Step();
        EXPECT_NEAR(w.Velocity(b).x, c.expected, 1e-4f) << "forces last one step";
    }
}

TEST(Bodies, ConstantForceDragAndGravity) {
    PhysicsWorld w;
    BodyId b = FreeBody(w);
    w.SetConstantForce(b, {0, 0, 10});
    for (int i = 0; i < 5; ++i) w.Step();
    EXPECT_NEAR(w.Velocity(b).z, 0.5f, 1e-4f);

    w.SetConstantForce(b, {});
    w.SetVelocity(b, {10, 0, 0});
    w.SetDrag(b, 5);
    w.Step();
    EXPECT_NEAR(w.Velocity(b).x, 10 / (1 + 5 * 0.02f), 1e-4f);

    w.SetDrag(b, 0);
    w.SetVelocity(b, {});
    w.SetUseGravity(b, true);
    w.Step();
    EXPECT_NEAR(w.Velocity(b).y, -9.81f * 0.02f, 1e-4f);
}

TEST(Bodies, SleepWakeAndMovedBodies) {
    PhysicsWorld w;
    AddFloor(w);
    auto crate = AddCrate(w, {0, 0.5f, 0});
    auto other = AddCrate(w, {3, 0.5f, 0});
    w.Sleep(crate.body);
    w.Step();
    EXPECT_TRUE(w.IsSleeping(crate.body));
    bool crateMoved = false, otherMoved = false;
    for (const BodyPose& m : w.MovedBodies()) {
        crateMoved |= m.body == crate.body;
        otherMoved |= m.body == other.body;
    }
    EXPECT_FALSE(crateMoved);
    EXPECT_TRUE(otherMoved);
    w.SetVelocity(crate.body, {1, 0, 0});
    EXPECT_FALSE(w.IsSleeping(crate.body));
    w.Step();
    ASSERT_FALSE(w.MovedBodies().empty());
    EXPECT_GT(w.GetPose(crate.body).position.x, 0.0f);
}

TEST(Bodies, FrozenRotationKeepsAnUprightBox) {
    PhysicsWorld w;
    AddFloor(w);
    auto crate = AddCrate(w, {0, 0.6f, 0});
    w.SetConstraints(crate.body, kFreezeRotation);
    w.AddForceAt(crate.body, {0, 0, 50}, {0, 1.1f, 0}, ForceKind::Impulse);
    for (int i = 0; i < 20; ++i) w.Step();
    Quat q = w.GetPose(crate.body).rotation;
    EXPECT_NEAR(q.w, 1.0f, 1e-4f);
    EXPECT_GT(w.GetPose(crate.body).position.z, 0.5f);
}

TEST(Bodies, KinematicBodiesIgnoreForcesAndGravity) {
    PhysicsWorld w;
    BodyDesc d;
    d.kinematic = true;
    BodyId b = w.CreateBody(d);
    w.CreateCollider(ColliderDesc::Capsule(0.5f, 2), b);
    w.AddForce(b, {100, 0, 0}, ForceKind::Impulse);
    w.Step();
    EXPECT_EQ(w.GetPose(b).position, Vec3());
    w.SetKinematic(b, false);
    w.Step();
    EXPECT_LT(w.Velocity(b).y, 0.0f);
}

TEST(Bodies, CollidersAddedDisabledAndRemovedAtRunTime) {
    PhysicsWorld w;
    ColliderId floor = AddFloor(w);
    // A crate breaking into pieces: its own collider goes, two pieces become bodies.
    auto crate = AddCrate(w, {0, 0.5f, 0});
    for (int i = 0; i < 10; ++i) w.Step();
    w.SetEnabled(crate.collider, false);
    BodyId pieces[2];
    for (int k = 0; k < 2; ++k) {
        BodyDesc d;
        d.pose.position = {k - 0.5f, 0.5f, 0};
        pieces[k] = w.CreateBody(d);
        ColliderDesc piece = ColliderDesc::Convex({{-0.25f, -0.25f, -0.25f},
                                                   {0.25f, -0.25f, -0.25f},
                                                   {-0.25f, 0.25f, -0.25f},
                                                   {0.25f, 0.25f, -0.25f},
                                                   {-0.25f, -0.25f, 0.25f},
                                                   {0.25f, -0.25f, 0.25f},
                                                   {-0.25f, 0.25f, 0.25f},
                                                   {0.25f, 0.25f, 0.25f}});
        piece.layer = kRaySkippedLayer;
        w.CreateCollider(piece, pieces[k]);
        w.AddForce(pieces[k], {0, 2, 0}, ForceKind::Impulse);
    }
    for (int i = 0; i < 60; ++i) w.Step();
    EXPECT_LT(w.GetPose(crate.body).position.y, -1.0f) << "with its collider off the crate fell through";
    for (BodyId p : pieces) EXPECT_NEAR(w.GetPose(p).position.y, 0.25f, 0.03f) << "pieces rest on the floor";
    EXPECT_FALSE(w.CastRay({-0.5f, 3, 0}, {0, -1, 0}, 5)->body == pieces[0]) << "layer 2 skipped by rays";

    // A collider added to a moving body later, and a body removed while touching: no stale reports.
    w.CreateCollider(ColliderDesc::Box({1, 1, 1}), crate.body);
    w.SetPose(crate.body, {{4, 0.5f, 0}, {}});
    w.SetVelocity(crate.body, {});
    Tally t = StepAndCount(w, floor, 10);
    EXPECT_EQ(t.begins, 1);
    w.RemoveBody(pieces[0]);
    EXPECT_FALSE(w.Contains(pieces[0]));
    t = StepAndCount(w, floor, 10);
    EXPECT_EQ(t.ends, 0);
    for (const ContactEvent& e : w.Contacts()) EXPECT_NE(e.bodyA, pieces[0]);

    w.RemoveCollider(floor);
    for (int i = 0; i < 30; ++i) w.Step();
    EXPECT_LT(w.GetPose(pieces[1]).position.y, 0.0f);
}

TEST(Bodies, BodyWithoutCollidersStillMoves) {
    PhysicsWorld w;
    AddFloor(w);
    BodyDesc d;
    d.pose.position = {0, 1, 0};
    BodyId b = w.CreateBody(d);
    for (int i = 0; i < 50; ++i) w.Step();
    EXPECT_LT(w.GetPose(b).position.y, -1.0f) << "it meets nothing";
}

}  // namespace
