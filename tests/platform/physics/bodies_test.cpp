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

// A kinematic body with every collider off (a dead character's) meets nothing, so it rests out of the
// step's way; it still reports the speed of its moves, and takes part again once a collider is back on,
// whether a solid one or a trigger switched on alone.
TEST(Bodies, AKinematicBodyWithEveryColliderOffKeepsItsSpeedAndComesBackWhole) {
    PhysicsWorld w;
    AddFloor(w);
    BodyDesc d;
    d.kinematic = true;
    d.pose.position = {0, 0.5f, 0};
    BodyId mover = w.CreateBody(d);
    ColliderId solid = w.CreateCollider(ColliderDesc::Box({1, 1, 1}), mover);
    ColliderDesc sensor = ColliderDesc::Sphere(1.0f);
    sensor.trigger = true;
    sensor.enabled = false;
    ColliderId trigger = w.CreateCollider(sensor, mover);
    BodyAndCollider ball = AddBall(w, {3, 0.5f, 0}, 0.5f);
    for (int i = 0; i < 100; ++i) w.Step();
    ASSERT_TRUE(w.IsSleeping(ball.body));

    w.SetEnabled(solid, false);
    w.MovePose(mover, {{1, 0.5f, 0}, Quat::Identity()});
    w.Step();
    EXPECT_NEAR(w.Velocity(mover).x, 1.0f / kDefaultFixedStep, 1e-2f);
    EXPECT_FALSE(w.IsSleeping(mover));
    w.Step();
    EXPECT_EQ(w.Velocity(mover), Vec3{}) << "it has not moved since";

    // A trigger alone brings it back, and the trigger follows its moves.
    w.SetEnabled(trigger, true);
    w.MovePose(mover, {{-5, 0.5f, 0}, Quat::Identity()});
    w.Step();
    std::vector<ColliderId> found;
    w.OverlapSphere({-5, 0.5f, 0}, 0.1f, found, kDefaultQueryMask, QueryTriggers::Collide);
    EXPECT_EQ(found.size(), 1u);
    EXPECT_TRUE(!found.empty() && found[0] == trigger);

    // The solid collider back on, it sweeps the sleeping ball aside.
    w.SetEnabled(trigger, false);
    w.SetEnabled(solid, true);
    for (int i = 0; i <= 40; ++i) {
        w.MovePose(mover, {{1.0f + 0.1f * static_cast<float>(i), 0.5f, 0}, Quat::Identity()});
        w.Step();
    }
    EXPECT_GT(w.GetPose(ball.body).position.x, 4.5f);
}

// Set in place, a kinematic body (a character respawned, or knocked back by a warp) arrives still and
// throws nothing standing at its new place; moved there, it carries the move's speed into what it meets.
TEST(Bodies, AKinematicBodySetInPlaceArrivesStillWhereAMovedOneSweeps) {
    for (const bool teleport : {true, false}) {
        SCOPED_TRACE(teleport ? "set in place" : "moved");
        PhysicsWorld w;
        AddFloor(w);
        BodyDesc d;
        d.kinematic = true;
        d.pose.position = {-6, 0.5f, 0};
        BodyId mover = w.CreateBody(d);
        w.CreateCollider(ColliderDesc::Box({1, 1, 1}), mover);
        auto board = AddCrate(w, {0.9f, 0.06f, 0}, {1, 0.12f, 0.3f});
        for (int i = 0; i < 100; ++i) w.Step();
        ASSERT_TRUE(w.IsSleeping(board.body));

        // Two metres in one step, to end overlapping the board's edge.
        const Pose to{{0.0f, 0.5f, 0}, Quat::Identity()};
        w.SetPose(mover, {{-2.0f, 0.5f, 0}, Quat::Identity()});
        w.Step();
        if (teleport)
            w.SetPose(mover, to);
        else
            w.MovePose(mover, to);
        w.Step();
        if (teleport) {
            EXPECT_EQ(w.Velocity(mover), Vec3{});
            EXPECT_LT(w.Velocity(board.body).Length(), 2.0f) << "only eased out of the overlap";
        } else {
            EXPECT_NEAR(w.Velocity(mover).x, 2.0f / kDefaultFixedStep, 1e-2f);
            EXPECT_GT(w.Velocity(board.body).x, 20.0f) << "swept at the move's speed";
        }
    }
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

namespace {
// A body made after another was removed takes over the removed one's library objects: it must start
// as fresh as a new one, whatever the last life left behind.
TEST(Bodies, ABodyMadeInPlaceOfARemovedOneStartsFresh) {
    PhysicsWorld w;
    w.CreateCollider(ColliderDesc::Box({20, 1, 20}, {0, -0.5f, 0}));  // the floor
    for (int life = 0; life < 3; ++life) {
        BodyDesc d;
        d.pose.position = {0, 3, 0};
        d.kinematic = life == 0;  // a kinematic first life, then dynamic ones
        BodyId b = w.CreateBody(d);
        ColliderId c = w.CreateCollider(ColliderDesc::Sphere(0.5f), b);
        if (d.kinematic) {
            w.MovePose(b, {{6, 3, 0}, Quat::Identity()});
            w.Step();
        }
        if (!d.kinematic) {
            EXPECT_EQ(w.Velocity(b), Vec3{}) << "life " << life;
            int begins = 0;
            for (int i = 0; i < 100; ++i) {
                w.Step();
                for (const ContactEvent& e : w.Contacts())
                    begins += e.kind == ContactEvent::Kind::Begin && (e.colliderA == c || e.colliderB == c);
            }
            EXPECT_NEAR(w.GetPose(b).position.y, 0.5f, 0.05f) << "life " << life << " fell onto the floor";
            EXPECT_NEAR(w.GetPose(b).position.x, 0.0f, 0.01f) << "life " << life;
            EXPECT_EQ(begins, 1) << "life " << life;
            // The ray finds the live sphere, never a removed one waiting for its next life.
            auto hit = w.CastRay({0, 10, 0}, {0, -1, 0}, 20);
            ASSERT_TRUE(hit.has_value());
            EXPECT_TRUE(hit->collider == c) << "life " << life;
        }
        w.RemoveBody(b);
        EXPECT_FALSE(w.Contains(c));
    }
    auto hit = w.CastRay({0, 10, 0}, {0, -1, 0}, 20);
    ASSERT_TRUE(hit.has_value());
    EXPECT_NEAR(hit->point.y, 0.0f, 1e-3f) << "only the floor is left";
}
}  // namespace
