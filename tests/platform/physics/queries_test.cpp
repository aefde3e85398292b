// Ray casts, line casts, sphere overlaps and closest points against the current poses.
#include <cmath>

#include "physics_fixture.hpp"

using namespace physics_test;

namespace {

// Four thin boxes stand in a row along +z at x = 0, y = 1. Their front faces, as a ray from z = 0
// meets them, are at 0.9 (debris), 1.9 (trigger), 2.75 (near) and 7.75 (far). The distances
// expected in the tests follow from this layout.
class Queries : public ::testing::Test {
protected:
    void SetUp() override {
        near_ = AddBox(w_, {0, 1, 3}, {2, 2, 0.5f}, 4);
        far_ = AddBox(w_, {0, 1, 8}, {2, 2, 0.5f}, 0);
        debris_ = AddBox(w_, {0, 1, 1}, {2, 2, 0.2f}, kRaySkippedLayer);
        ColliderDesc t = ColliderDesc::Box({2, 2, 0.2f});
        t.pose.position = {0, 1, 2};
        t.trigger = true;
        trigger_ = w_.CreateCollider(t);
    }
    PhysicsWorld w_;
    ColliderId near_, far_, debris_, trigger_;
};

TEST_F(Queries, RaycastHitsTheNearestColliderInTheMask) {
    struct Case {
        const char* name;
        LayerMask mask;
        QueryTriggers triggers;
        ColliderId expected;
        float distance;
    };
    // Each distance is the box's centre less half its thickness, for example 3 - 0.25 = 2.75 for
    // the near wall. Each case lets one more obstacle count or drops one, which changes which box
    // is met first.
    const Case cases[] = {
        {"default mask skips layer 2 and triggers", kDefaultQueryMask, QueryTriggers::Ignore, near_, 2.75f},
        {"layer 2 asked for", kAllLayers, QueryTriggers::Ignore, debris_, 0.9f},
        {"triggers asked for", kDefaultQueryMask, QueryTriggers::Collide, trigger_, 1.9f},
        {"mask without layer 4", LayerBit(0), QueryTriggers::Ignore, far_, 7.75f},
    };
    for (const Case& c : cases) {
        auto hit = w_.CastRay({0, 1, 0}, {0, 0, 1}, 100, c.mask, c.triggers);
        ASSERT_TRUE(hit) << c.name;
        EXPECT_EQ(hit->collider, c.expected) << c.name;
        EXPECT_NEAR(hit->distance, c.distance, 1e-3f) << c.name;
        // The ray starts at z = 0 and runs along +z with unit length, so the hit point's z equals
        // the distance.
        EXPECT_NEAR(hit->point.z, c.distance, 1e-3f) << c.name;
        EXPECT_NEAR(hit->normal.z, -1.0f, 1e-3f) << c.name;
    }
    EXPECT_FALSE(w_.CastRay({0, 1, 0}, {0, 0, 1}, 2.0f)) << "short of the first wall";
    EXPECT_FALSE(w_.CastRay({0, 1, 0}, {0, 0, -1}, 100)) << "nothing behind";
    // A zero direction is answered with no hit, not with an error.
    EXPECT_FALSE(w_.CastRay({0, 1, 0}, {0, 0, 0}, 100)) << "no direction";
    EXPECT_FALSE(w_.CastRay({0, 1, 0}, {0, 0, 1}, 100, LayerBit(9)));
}

TEST_F(Queries, RaycastAllAndLinecast) {
    std::vector<RayHit> hits;
    // The hits come back nearest first, and the return value is their number.
    ASSERT_EQ(w_.CastRayAll({0, 1, 0}, {0, 0, 1}, 100, hits, kAllLayers, QueryTriggers::Collide), 4);
    EXPECT_EQ(hits[0].collider, debris_);
    EXPECT_EQ(hits[1].collider, trigger_);
    EXPECT_EQ(hits[2].collider, near_);
    EXPECT_EQ(hits[3].collider, far_);

    // The segment starts behind the near wall, whose back face is at z = 3.25, so the far wall at
    // 7.75 is the first thing in reach. The second segment ends at 7, short of it.
    auto line = w_.CastSegment({0, 1, 5}, {0, 1, 10});
    ASSERT_TRUE(line);
    EXPECT_EQ(line->collider, far_);
    EXPECT_FALSE(w_.CastSegment({0, 1, 5}, {0, 1, 7}));
}

TEST_F(Queries, RaycastSeesPosesSetSinceTheLastStep) {
    // No Step runs between the move and the cast, so the query itself must use the new pose: 6 -
    // 0.25 = 5.75.
    w_.SetColliderPose(near_, {{0, 1, 6}, {}});
    auto hit = w_.CastRay({0, 1, 0}, {0, 0, 1}, 100);
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->distance, 5.75f, 1e-3f);

    auto crate = AddCrate(w_, {5, 1, 0});
    // The crate starts off to the side at x = 5. Only its body is moved, yet the collider has to
    // be found with it, at z = 3.5 and so in front of the near wall.
    w_.SetPose(crate.body, {{0, 1, 4}, {}});
    hit = w_.CastRay({0, 1, 0}, {0, 0, 1}, 100);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, crate.collider);
    EXPECT_EQ(hit->body, crate.body);
}

TEST_F(Queries, OverlapSphereAndCheckSphere) {
    std::vector<ColliderId> found;
    EXPECT_EQ(w_.OverlapSphere({0, 1, 3.5f}, 0.5f, found), 1);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0], near_);
    // The sphere spans z = 0.9 to 2.1, which overlaps both the debris and the trigger but ends
    // before the near wall at 2.75.
    EXPECT_EQ(w_.OverlapSphere({0, 1, 1.5f}, 0.6f, found), 0) << "debris and trigger are skipped by default";
    EXPECT_EQ(w_.OverlapSphere({0, 1, 1.5f}, 0.6f, found, kAllLayers, QueryTriggers::Collide), 2);
    // A radius of 20 reaches all four boxes, so only the layer mask brings the count down to one.
    EXPECT_EQ(w_.OverlapSphere({0, 1, 0}, 20, found, LayerBit(4)), 1);
    // The near wall's face is 0.25 from the centre: a radius of 0.3 reaches it and 0.2 does not.
    EXPECT_TRUE(w_.CheckSphere({0, 1, 2.5f}, 0.3f));
    EXPECT_FALSE(w_.CheckSphere({0, 1, 2.5f}, 0.2f));
    EXPECT_FALSE(w_.CheckSphere({5, 1, 5}, 1));
}

TEST(ColliderGeometry, BoundsAndClosestPoints) {
    PhysicsWorld w;
    // Turned by 45 degrees about y, a box with half size 1 reaches cos 45 + sin 45 = √2 along x
    // and z, while its height stays 1.
    ColliderId box = AddBox(w, {1, 2, 3}, {2, 2, 2}, 0, Quat::Euler(0, 45, 0));
    Bounds b = w.WorldBounds(box);
    EXPECT_NEAR(b.extents.x, std::sqrt(2.0f), 1e-3f);
    EXPECT_NEAR(b.extents.y, 1.0f, 1e-3f);
    // A vertical edge of the turned box points along +z, so the nearest point lies on it at 3 +
    // √2, about 4.414. The bounds end at the same z, which is why both queries agree here.
    Vec3 onBox = w.ClosestPoint(box, {1, 2, 10});
    EXPECT_NEAR(onBox.z, 3 + std::sqrt(2.0f), 1e-3f);
    EXPECT_EQ(w.ClosestPoint(box, {1, 2, 3}), Vec3(1, 2, 3)) << "inside";
    Vec3 onBounds = w.NearestPointOnBounds(box, {1, 2, 10});
    EXPECT_NEAR(onBounds.z, 3 + std::sqrt(2.0f), 1e-3f);

    // The length of 3 includes the round caps, so the tip is at x = 1.5 and the straight part runs
    // from -1 to 1. A point above x = 0.5 therefore lands on the side, one radius from the axis.
    ColliderDesc cap = ColliderDesc::Capsule(0.5f, 3, CapsuleAxis::X);
    ColliderId capsule = w.CreateCollider(cap);
    Vec3 end = w.ClosestPoint(capsule, {5, 0, 0});
    EXPECT_NEAR(end.x, 1.5f, 1e-3f);
    Vec3 side = w.ClosestPoint(capsule, {0.5f, 3, 0});
    EXPECT_NEAR(side.y, 0.5f, 1e-3f);
    EXPECT_NEAR(side.x, 0.5f, 1e-3f);

    // A pyramid with its base at y = 0 and its tip at y = 2. Seen from straight below, the nearest
    // point is the middle of the base, not a corner.
    ColliderDesc hull = ColliderDesc::Convex({{-1, 0, -1}, {1, 0, -1}, {-1, 0, 1}, {1, 0, 1}, {0, 2, 0}});
    hull.pose.position = {0, 0, 10};
    ColliderId pyramid = w.CreateCollider(hull);
    Vec3 below = w.ClosestPoint(pyramid, {0, -3, 10});
    EXPECT_NEAR(below.y, 0.0f, 0.01f);
    EXPECT_NEAR(below.x, 0.0f, 0.01f);
}

TEST(PhysicsErrors, BadInputIsNamed) {
    PhysicsWorld w;
    // Passes only if the call throws a PhysicsError whose text contains the needle. An exception
    // of another type isn't caught here and fails the test through gtest.
    auto expectError = [](auto&& call, const char* needle) {
        try {
            call();
            ADD_FAILURE() << "no error for " << needle;
        } catch (const PhysicsError& e) {
            EXPECT_NE(std::string(e.what()).find(needle), std::string::npos) << e.what();
        }
    };
    expectError([&] { w.CreateCollider(ColliderDesc::Box({1, -1, 1})); }, "box size");
    expectError([&] { w.CreateCollider(ColliderDesc::Sphere(0)); }, "sphere radius");
    ColliderDesc layered = ColliderDesc::Sphere(1);
    layered.layer = 32;
    expectError([&] { w.CreateCollider(layered); }, "layer 32");
    expectError(
        [&] {
            // Three vertices allow the indices 0 to 2, so 3 is the first one out of range.
            w.CreateCollider(ColliderDesc::Mesh({{0, 0, 0}, {1, 0, 0}, {0, 0, 1}}, {0, 1, 3}));
        },
        "index 3");
    BodyDesc heavy;
    heavy.mass = -1;
    expectError([&] { w.CreateBody(heavy); }, "mass");
    BodyId body = w.CreateBody({});
    expectError(
        [&] {
            // The same triangle with valid indices, so the body it is attached to is what gets it
            // refused.
            w.CreateCollider(ColliderDesc::Mesh({{0, 0, 0}, {1, 0, 0}, {0, 0, 1}}, {0, 1, 2}), body);
        },
        "static");
    // The handle is kept after its body is gone; using it must raise an error that names the
    // method called.
    w.RemoveBody(body);
    expectError([&] { w.SetVelocity(body, {1, 0, 0}); }, "SetVelocity: body handle");
    expectError([&] { w.CastRay({0, NAN, 0}, {0, 0, 1}, 1); }, "origin");
    expectError([&] { w.Step(0); }, "dt");
}

}  // namespace
