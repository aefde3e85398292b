// The character controller: collide-and-slide, steps, slopes, and the hits it reports.
#include <cmath>

#include "physics_fixture.hpp"

using namespace physics_test;

namespace {

ControllerDesc Character(Vec3 at = {}) {
    ControllerDesc d;
    d.position = at;
    d.center = {0, 1, 0};
    d.height = 2;
    d.radius = 0.5f;
    d.stepHeight = 0.3f;
    d.contactGap = 0.08f;
    return d;
}

TEST(Controller, SlidesAlongA45DegreeWall) {
    PhysicsWorld w;
    AddFloor(w);
    Quat yaw = Quat::Euler(0, 45, 0);
    AddBox(w, {0, 1.5f, 3}, {20, 3, 0.5f}, 0, yaw);
    ControllerId c = w.CreateController(Character());
    // Horizontal, so the height terms in the gap below cancel out; taking off 0.25, half the
    // wall's thickness, measures from its face instead of its middle.
    Vec3 wallNormal = yaw * Vec3::Back();  // the face towards the character
    Vec3 last = w.Position(c);
    float lastStride = 0;
    for (int i = 0; i < 80; ++i) {
        w.Move(c, {0, -0.1f, 0.1f});
        Vec3 p = w.Position(c);
        // Measured flat, so settling onto the floor in the first moves does not count as stride.
        lastStride = Vec3::Distance({p.x, 0, p.z}, {last.x, 0, last.z});
        last = p;
        // Never closer to the wall's face than its radius.
        float gap = Vec3::Dot(p + Vec3(0, 1, 0) - Vec3(0, 1.5f, 3), wallNormal) - 0.25f;
        EXPECT_GE(gap, 0.5f - 1e-3f) << "move " << i;
    }
    Vec3 p = w.Position(c);
    EXPECT_LT(p.x, -2.0f) << "slid along the wall";
    // The wall's face turned by 45 degrees is the line x + z = 3 - 0.25 * sqrt(2), and the axis
    // stays 0.58 off it, which along x is 0.58 * sqrt(2).
    EXPECT_NEAR(p.x, -p.z + (3 - 0.25f * std::sqrt(2.0f)) - 0.58f * std::sqrt(2.0f), 0.1f);
    // Along the wall, the stride is the push into it times cos 45.
    EXPECT_NEAR(lastStride, 0.1f * std::cos(45 * kDeg2Rad), 5e-3f);
    EXPECT_TRUE(w.Flags(c) & kCollidedSides);
    EXPECT_TRUE(w.IsGrounded(c));
}

// A walk as the game drives it: a horizontal stride plus twice its length downwards, every frame.
Vec3 Walk(Vec3 heading, float stride) {
    // Normalizing makes stride the true horizontal length for a diagonal heading too; the distance
    // check of 40 * stride relies on it.
    return heading.Normalized() * stride + Vec3::Down() * (2 * stride);
}

// Strides from a slow walk (shorter than the skin) to a sprint, straight and diagonal.
struct WalkCase {
    Vec3 heading;
    float stride;
};
// Every heading needs a positive z, or the wall test would never reach its wall. The slowest case
// gains about 0.014 in z a move and has 0.17 to cover, so it touches after about 12 of the 60
// moves.
constexpr WalkCase kWalks[] = {
    {{1, 0, 1}, 0.1f}, {{1, 0, 1}, 0.02f}, {{0, 0, 1}, 0.05f}, {{-1, 0, 2}, 0.25f}};

TEST(Controller, WalkingOnAFloorStaysGroundedAtASteadyHeight) {
    for (const WalkCase& k : kWalks) {
        SCOPED_TRACE(testing::Message()
                     << "heading " << k.heading.x << "," << k.heading.z << " stride " << k.stride);
        PhysicsWorld w;
        AddFloor(w);
        ControllerId c = w.CreateController(Character());  // placed touching the floor
        // Standing still first, then walking: the same height, a skin above the floor, throughout.
        for (int i = 0; i < 3; ++i) {
            // Compared whole rather than masked, so a stray side flag from the floor fails too.
            // The first move also has to lift the character from y = 0 to the skin height,
            // although it asks to go down.
            EXPECT_EQ(w.Move(c, {0, -0.05f, 0}), kCollidedBelow) << "standing " << i;
            EXPECT_NEAR(w.Position(c).y, 0.08f, 1e-4f) << "standing " << i;
        }
        for (int i = 0; i < 40; ++i) {
            EXPECT_EQ(w.Move(c, Walk(k.heading, k.stride)), kCollidedBelow) << "move " << i;
            EXPECT_NEAR(w.Position(c).y, 0.08f, 1e-4f) << "move " << i;
        }
        EXPECT_TRUE(w.IsGrounded(c));
        Vec3 p = w.Position(c);
        EXPECT_NEAR(Vec3(p.x, 0, p.z).Length(), 40 * k.stride, 1e-3f) << "walked the full distance";
    }
}

TEST(Controller, WalkingIntoAWallKeepsTheSideAndBelowFlags) {
    for (const WalkCase& k : kWalks) {
        SCOPED_TRACE(testing::Message()
                     << "heading " << k.heading.x << "," << k.heading.z << " stride " << k.stride);
        PhysicsWorld w;
        AddFloor(w);
        AddBox(w, {0, 1, 1}, {20, 2, 0.5f});  // face towards the character at z = 0.75
        // Starts at the skin height, so the height check holds from the first move on.
        ControllerId c = w.CreateController(Character({0, 0.08f, 0}));
        int touching = 0;
        for (int i = 0; i < 60; ++i) {
            std::uint32_t flags = w.Move(c, Walk(k.heading, k.stride));
            EXPECT_TRUE(flags & kCollidedBelow) << "move " << i;
            EXPECT_NEAR(w.Position(c).y, 0.08f, 1e-4f) << "move " << i;
            // Moves without the side flag are allowed only before the first touch; after that, a
            // missing flag means the contact flickered.
            if (!(flags & kCollidedSides)) {
                EXPECT_EQ(touching, 0) << "lost the wall at move " << i;
                continue;
            }
            ++touching;
            // Held a skin away from the wall's face, neither in the gap nor against the face.
            EXPECT_NEAR(w.Position(c).z, 0.75f - 0.5f - 0.08f, 1e-3f) << "move " << i;
        }
        // Without this, a character that never reached the wall would pass the loop.
        EXPECT_GT(touching, 0);
    }
}

TEST(Controller, StepsOntoLowLedgesOnly) {
    struct Case {
        float height;
        bool climbs;
    };
    // One height on each side of the 0.3 stepHeight.
    for (Case k : {Case{0.2f, true}, Case{0.5f, false}}) {
        PhysicsWorld w;
        AddFloor(w);
        // The ledge's front is at z = 3 - 2 = 1 and its top at k.height.
        AddBox(w, {0, k.height / 2, 3}, {4, k.height, 4});
        ControllerId c = w.CreateController(Character());
        // 60 moves of 0.05 make exactly 3, so ending at z = 3 shows that climbing cost no forward
        // travel.
        for (int i = 0; i < 60; ++i) w.Move(c, {0, -0.1f, 0.05f});
        Vec3 p = w.Position(c);
        if (k.climbs) {
            EXPECT_NEAR(p.z, 3.0f, 0.01f) << k.height;
            EXPECT_NEAR(p.y, k.height + 0.08f, 0.02f) << k.height;
        } else {
            EXPECT_LT(p.z, 1.0f - 0.5f + 0.01f) << k.height;
            EXPECT_NEAR(p.y, 0.08f, 0.02f) << k.height;
        }
        EXPECT_TRUE(w.IsGrounded(c)) << k.height;
    }
}

TEST(Controller, HitsGiveTheDirectionOfThePartOfTheMove) {
    PhysicsWorld w;
    ColliderId floor = AddFloor(w);
    auto crate = AddCrate(w, {1.2f, 0.5f, 0});
    w.Sleep(crate.body);
    ControllerId c = w.CreateController(Character({0, 0.08f, 0}));
    // The crate's face is at x = 0.7, which leaves 0.7 - 0.5 - 0.08 = 0.12 of free travel out of
    // the 0.3 asked for.
    w.Move(c, {0.3f, -0.2f, 0});
    auto hits = w.Hits(c);
    ASSERT_EQ(hits.size(), 2u);
    // The order of the two hits is left open, so each pointer takes whichever matches; the asserts
    // below catch a fallback to the wrong one.
    const ControllerHit* onCrate = hits[0].collider == crate.collider ? &hits[0] : &hits[1];
    const ControllerHit* onFloor = hits[0].collider == floor ? &hits[0] : &hits[1];
    ASSERT_EQ(onCrate->collider, crate.collider);
    ASSERT_EQ(onFloor->collider, floor);
    EXPECT_EQ(onCrate->body, crate.body);
    // The direction is purely sideways although the move asked for also went down: each hit
    // describes its own part of the move.
    EXPECT_NEAR(onCrate->moveDirection.x, 1.0f, 1e-4f);
    EXPECT_NEAR(onCrate->moveDirection.y, 0.0f, 1e-4f);
    EXPECT_NEAR(onCrate->normal.x, -1.0f, 1e-3f);
    EXPECT_NEAR(onCrate->moveLength, 0.7f - 0.5f - 0.08f, 0.01f);
    EXPECT_NEAR(onFloor->moveDirection.y, -1.0f, 1e-4f);
    EXPECT_TRUE(onFloor->body.IsNone());
    // The controller stopped a skin short of the crate and did not move it.
    EXPECT_NEAR(w.Position(c).x, 1.2f - 0.5f - 0.5f - 0.08f, 0.01f);
    EXPECT_TRUE(w.IsSleeping(crate.body));
}

TEST(Controller, GameCodePushesACrateBySettingItsVelocity) {
    PhysicsWorld w;
    AddFloor(w);
    auto crate = AddCrate(w, {1.5f, 0.5f, 0});
    ControllerId c = w.CreateController(Character({0, 0.08f, 0}));
    const float pushPower = 2;
    for (int i = 0; i < 50; ++i) {
        w.Move(c, {0.04f, -0.1f, 0});
        for (const ControllerHit& h : w.Hits(c)) {
            // The none check comes first, so IsKinematic is asked only about a real body. Hits
            // made while moving down are skipped, or standing on a crate would push it.
            if (h.body.IsNone() || w.IsKinematic(h.body) || h.moveDirection.y < -0.3f) continue;
            // A unit direction times 2 gives 2 units a second, the character's own pace of 0.04
            // per 0.02 s step.
            w.SetVelocity(h.body, Vec3(h.moveDirection.x, 0, h.moveDirection.z) * pushPower);
        }
        // The velocity turns into movement only here, so the next Move meets the crate at its new
        // place.
        w.Step();
    }
    EXPECT_GT(w.GetPose(crate.body).position.x, 2.2f) << "the crate moved ahead of the character";
    EXPECT_GT(w.Position(c).x, 1.0f) << "and the character followed";
    EXPECT_NEAR(w.GetPose(crate.body).position.y, 0.5f, 0.05f);
}

TEST(Controller, BlocksABodyAndIsSteppedOutOfOverlap) {
    PhysicsWorld w;
    AddFloor(w);
    ControllerId c = w.CreateController(Character());
    auto ball = AddBall(w, {3, 1, 0}, 0.3f);
    w.SetUseGravity(ball.body, false);
    w.SetVelocity(ball.body, {-3, 0, 0});
    // 60 steps are 1.2 s, enough for 3.6 units at this speed, while contact is only 2.2 away at x
    // = 0.8.
    for (int i = 0; i < 60; ++i) w.Step();
    EXPECT_GT(w.GetPose(ball.body).position.x, 0.5f + 0.3f - 0.02f);

    // Teleported into a wall, the next move first steps out of it.
    AddBox(w, {0, 1, 5}, {4, 2, 1});
    // The wall's face is at z = 4.5 and the capsule's front lands at 4.9, so it starts 0.4 deep.
    w.SetPosition(c, {0, 0.08f, 4.7f - 0.5f + 0.2f});
    // The move has no z part, so any change in z comes from resolving the overlap.
    w.Move(c, {0, -0.01f, 0});
    EXPECT_LE(w.Position(c).z, 4.5f - 0.5f + 1e-3f);
}

TEST(Controller, RemovedControllerLeavesNothingBehind) {
    PhysicsWorld w;
    ControllerId c = w.CreateController(Character());
    ColliderId capsule = w.ControllerCollider(c);
    ColliderDesc collector = ColliderDesc::Sphere(1);
    collector.trigger = true;
    ColliderId rider = w.CreateCollider(collector, c);
    EXPECT_EQ(w.ColliderController(rider), c);
    // The capsule lives and dies with its controller and cannot be removed by itself.
    EXPECT_THROW(w.RemoveCollider(capsule), PhysicsError);
    w.RemoveController(c);
    EXPECT_FALSE(w.Contains(capsule));
    // A collider attached to the controller outlives it and merely loses its owner.
    EXPECT_TRUE(w.Contains(rider));
    EXPECT_TRUE(w.ColliderController(rider).IsNone());
    EXPECT_FALSE(w.CastRay({0, 1, -5}, {0, 0, 1}, 10));
    // A removed id is refused with an exception, not silently ignored.
    EXPECT_THROW(w.Move(c, {1, 0, 0}), PhysicsError);
}

}  // namespace
