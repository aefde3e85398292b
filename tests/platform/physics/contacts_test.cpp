// Contact begin and end reports of the solver's bodies: once per touching pair, who may meet whom, and
// the directions of the reported velocity, impulse and normal.
#include "physics_fixture.hpp"

using namespace physics_test;

namespace {

TEST(Contacts, CrateLandingBeginsOnceAndEndsWhenLifted) {
    PhysicsWorld w;
    ColliderId floor = AddFloor(w);
    auto crate = AddCrate(w, {0, 1.0f, 0});
    std::vector<ContactEvent> begins;
    for (int i = 0; i < 100; ++i) {
        w.Step();
        for (const ContactEvent& e : ContactsOf(w, crate.collider, floor)) {
            if (e.kind == ContactEvent::Kind::Begin) begins.push_back(e);
            EXPECT_NE(e.kind, ContactEvent::Kind::End) << "step " << i;
        }
    }
    ASSERT_EQ(begins.size(), 1u);
    const ContactEvent& e = begins[0];
    EXPECT_EQ(e.bodyA, crate.body);
    EXPECT_TRUE(e.bodyB.IsNone());
    // Seen from the crate: the floor comes up at it, pushes it up, along a normal pointing up.
    EXPECT_GT(e.relativeVelocity.y, 0.5f);
    EXPECT_GT(e.impulse.y, 0.0f);
    EXPECT_NEAR(e.normal.y, 1.0f, 1e-3f);
    EXPECT_GE(e.pointCount, 1);
    // And from the floor's side everything turns round.
    ContactEvent f = e.Flipped();
    EXPECT_EQ(f.colliderA, floor);
    EXPECT_LT(f.impulse.y, 0.0f);

    w.SetPose(crate.body, {{0, 5, 0}, {}});
    w.Step();
    auto after = ContactsOf(w, crate.collider, floor);
    ASSERT_EQ(after.size(), 1u);
    EXPECT_EQ(after[0].kind, ContactEvent::Kind::End);
}

// Balls meet boxes through their own closest-point test: they must still come to rest touching, not sunk
// in nor floating, on a floor and on a crate's top.
TEST(Contacts, BallsComeToRestOnBoxesAtTheirRadius) {
    struct Case {
        const char* name;
        float radius;
        bool onCrate;
    };
    const Case cases[] = {
        {"a spent bullet on the floor", 0.06f, false},
        {"a big ball on the floor", 0.5f, false},
        {"a spent bullet on a crate", 0.06f, true},
    };
    for (const Case& c : cases) {
        PhysicsWorld w;
        AddFloor(w);
        float top = 0.0f;
        if (c.onCrate) {
            AddBox(w, {0, 0.5f, 0}, {1, 1, 1});
            top = 1.0f;
        }
        auto ball = AddBall(w, {0.1f, top + 1.0f, 0.05f}, c.radius);
        Tally t;
        for (int i = 0; i < 200; ++i) {
            w.Step();
            Count(w, ball.collider, t);
        }
        EXPECT_NEAR(w.GetPose(ball.body).position.y, top + c.radius, 0.01f) << c.name;
        EXPECT_LT(w.Velocity(ball.body).Length(), 0.05f) << c.name;
        EXPECT_EQ(t.begins, 1) << c.name;
        EXPECT_EQ(t.ends, 0) << c.name;
    }
}

TEST(Contacts, WhoMeetsWhom) {
    struct Case {
        const char* name;
        bool kinematicA, staticB, kinematicB;
        bool expectContact;
    };
    const Case cases[] = {
        {"dynamic vs static", false, true, false, true},
        {"dynamic vs kinematic", false, false, true, true},
        {"kinematic vs static", true, true, false, false},
        {"kinematic vs kinematic", true, false, true, false},
    };
    for (const Case& c : cases) {
        PhysicsWorld w;
        BodyDesc bd;
        bd.pose.position = {0, 0.45f, 0};
        bd.kinematic = c.kinematicA;
        bd.useGravity = false;
        BodyId a = w.CreateBody(bd);
        ColliderId ca = w.CreateCollider(ColliderDesc::Box({1, 1, 1}), a);
        ColliderId cb;
        if (c.staticB) {
            cb = AddBox(w, {0, -0.5f, 0}, {4, 1, 4});
        } else {
            BodyDesc bb;
            bb.pose.position = {0, -0.5f, 0};
            bb.kinematic = c.kinematicB;
            bb.useGravity = false;
            cb = w.CreateCollider(ColliderDesc::Box({4, 1, 4}), w.CreateBody(bb));
        }
        Tally t = StepAndCount(w, ca, 3);
        EXPECT_EQ(t.begins, c.expectContact ? 1 : 0) << c.name;
        (void)cb;
    }
}

TEST(Contacts, LayerMatrixSeparatesLayersAtTheNextStep) {
    PhysicsWorld w;
    AddFloor(w, 5);
    auto crate = AddCrate(w, {0, 2, 0}, {1, 1, 1}, 6);
    w.SetLayerCollision(5, 6, false);
    for (int i = 0; i < 50; ++i) w.Step();
    EXPECT_LT(w.GetPose(crate.body).position.y, -1.0f) << "fell through the floor it may not meet";

    // A layer change is picked up by the next step: the second crate lands.
    auto second = AddCrate(w, {3, 2, 0}, {1, 1, 1}, 6);
    w.SetLayer(second.collider, 7);
    Tally t = StepAndCount(w, second.collider, 60);
    EXPECT_EQ(t.begins, 1);
    EXPECT_NEAR(w.GetPose(second.body).position.y, 0.5f, 0.05f);
}

TEST(Contacts, ALayerChangeRefiltersThatColliderOnlyAndTakesResting) {
    PhysicsWorld w;
    AddFloor(w, 5);
    w.SetLayerCollision(5, 7, false);
    auto moved = AddCrate(w, {0, 0.5f, 0}, {1, 1, 1}, 6);
    auto kept = AddCrate(w, {3, 0.5f, 0}, {1, 1, 1}, 6);
    for (int i = 0; i < 20; ++i) w.Step();
    // Resting on the floor, then moved onto a layer that does not meet it: it drops, the other stays.
    w.SetLayer(moved.collider, 7);
    for (int i = 0; i < 50; ++i) w.Step();
    EXPECT_LT(w.GetPose(moved.body).position.y, -1.0f);
    EXPECT_NEAR(w.GetPose(kept.body).position.y, 0.5f, 0.05f);
}

TEST(Contacts, CrateRunningIntoAControllerIsStopped) {
    PhysicsWorld w;
    AddFloor(w);
    ControllerDesc cd;
    cd.position = {0, 0, 0};
    cd.center = {0, 1, 0};
    ControllerId ctrl = w.CreateController(cd);
    auto crate = AddCrate(w, {2, 0.5f, 0});
    w.SetVelocity(crate.body, {-4, 0, 0});
    ColliderId capsule = w.ControllerCollider(ctrl);
    int begins = 0;
    for (int i = 0; i < 30; ++i) {
        w.Step();
        for (const ContactEvent& e : ContactsOf(w, crate.collider, capsule)) {
            if (e.kind != ContactEvent::Kind::Begin) continue;
            ++begins;
            EXPECT_EQ(e.controllerB, ctrl);
            EXPECT_GT(e.impulse.x, 0.0f) << "the controller pushed the crate back";
            EXPECT_GT(e.relativeVelocity.x, 0.0f) << "seen from the crate, the controller came at it";
        }
    }
    EXPECT_EQ(begins, 1);
    // The controller stood in its way.
    EXPECT_GT(w.GetPose(crate.body).position.x, 0.5f + 0.5f - 0.05f);
    EXPECT_EQ(w.Position(ctrl), Vec3(0, 0, 0));
}

}  // namespace
