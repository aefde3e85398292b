// The character's frame step: turning, walking speed, target choice and upkeep, and where the gun fires,
// on characters copied from the game's templates, with real physics on the exact test clock.
#include <gtest/gtest.h>

#include <cmath>

#include "combat/bullets/bullet.hpp"
#include "combat/control/user_player_controller.hpp"
#include "core/game_controller.hpp"
#include "platform/navigation/nav_agent_behaviour.hpp"
#include "platform/physics/collider.hpp"
#include "platform/physics/contact.hpp"
#include "platform/physics/physics_body.hpp"
#include "platform/scene/time.hpp"
#include "tests/game/combat/combat_fixture.hpp"

using engine::Vec3;

namespace {

class MovementTest : public test::CombatFixture {
protected:
    float Yaw(Vec3 v) { return std::atan2(v.x, v.z) * 180.0f / 3.14159265f; }
    void Obstacle(Vec3 at) {
        engine::SceneObject* w = engine::SceneObject::Create("Wall");
        w->SetLayer(10);  // Obstacles
        w->SetPosition(at);
        w->AddBehaviour<engine::BoxCollider>()->size = {0.5f, 4, 4};
    }
};

TEST_F(MovementTest, FacingClosesAFifthOfTheAnglePerFrameAndFullTiltWalksAtTheScaledSpeed) {
    Player* user = User({0, 0, 0});
    // Walk as the controller would with the stick held; the controller itself needs a finger down.
    user->GetBehaviour<UserPlayerController>()->SetEnabled(false);
    Engine().Tick();
    user->Activate();
    user->Speed = 1;
    user->GunSpeedMul = 1.2f;
    user->LookSpeed = 0.2f;
    GameController::Instance().UserPlayerSpeedMul = 1.5f;
    ASSERT_NEAR(Yaw(user->LookDirection()), 0.0f, 1e-3f);
    const Vec3 start = user->Obj().Position();
    float remaining = 90.0f;
    const int frames = 60;
    for (int i = 0; i < frames; ++i) {
        user->WalkDirection = {0.3f, 0, 0};  // a small tilt walks at full speed
        Engine().Tick();
        if (i < 5) {
            remaining *= 0.8f;
            EXPECT_NEAR(90.0f - Yaw(user->LookDirection()), remaining, 0.05f) << "frame " << i;
        }
    }
    const Vec3 moved = user->Obj().Position() - start;
    EXPECT_NEAR(std::hypot(moved.x, moved.z), 1.8f, 0.02f);

    // Released: the facing stays and the character stands.
    const Vec3 facing = user->LookDirection();
    const Vec3 at = user->Obj().Position();
    user->WalkDirection = {};
    Engine().Tick();
    EXPECT_EQ(user->LookDirection(), facing);
    EXPECT_NEAR(user->Obj().Position().x, at.x, 1e-4f);
}

TEST_F(MovementTest, NewTargetNeedsStrictlyLessThanRangeTiesGoEarlierAndWallsHide) {
    Player* user = User({0, 0, 0});
    Engine().Tick();
    Gun* gun = user->ActiveGun.Get();
    const Vec3 muzzle = gun->Barrel.Get()->Position();
    // Two at the same distance from the barrel (on the same spot): the earlier one wins.
    Player* first = Bot({muzzle.x + 5, 0, muzzle.z});
    Player* second = Bot({muzzle.x - 5, 0, muzzle.z});
    Player* far = Bot({muzzle.x, 0, muzzle.z + 8});
    Engine().Tick();
    user->Activate();
    // Placed from where the barrel is now; the queries below run without a frame between.
    const Vec3 from = gun->Barrel.Get()->Position();
    first->Obj().SetPosition(from + Vec3{4, 0, 3});
    second->Obj().SetPosition(from + Vec3{4, 0, 3});  // the very same distance
    far->Obj().SetPosition(from + Vec3{0, 0, 8});
    ASSERT_EQ((first->Obj().Position() - from).SqrLength(), (second->Obj().Position() - from).SqrLength());
    EXPECT_EQ(user->GetNearestEnemy(10), first);
    first->Obj().SetActive(false);
    EXPECT_EQ(user->GetNearestEnemy(10), second);
    second->IsDead = true;
    EXPECT_EQ(user->GetNearestEnemyOnStage(), far);

    // A range whose square is exactly the distance squared: out; a hair more: in.
    const float sq = (far->Obj().Position() - from).SqrLength();
    float exact = std::sqrt(sq);
    while (exact * exact < sq) exact = std::nextafter(exact, 100.0f);
    while (exact * exact > sq) exact = std::nextafter(exact, 0.0f);
    ASSERT_EQ(exact * exact, sq);
    EXPECT_EQ(user->GetNearestEnemy(exact), nullptr);
    EXPECT_EQ(user->GetNearestEnemy(exact + 0.01f), far);
    Obstacle(from + Vec3{0, 0, 4});
    EXPECT_EQ(user->GetNearestEnemy(10), nullptr);
}

TEST_F(MovementTest, HeldTargetAtExactlyTheRangeIsKeptAndTheGunFiresAtItsLiftedPosition) {
    Player* user = User({0, 0, 0});
    Player* bot = Bot({0, 0, 5});
    Engine().Tick();
    user->Activate();
    Engine().Tick();
    ASSERT_EQ(user->TargetEnemy.Get(), bot);
    Gun* gun = user->ActiveGun.Get();
    const Vec3 lifted = bot->Obj().Position() + Vec3{0, 1, 0};
    EXPECT_EQ(gun->targetLookPos, lifted);
    Bullet* b = gun->LastBullet.Get();
    ASSERT_NE(b, nullptr);
    const Vec3 toLifted = (bot->Obj().Position() + Vec3{0, 1, 0} - b->Obj().Position()).Normalized();
    EXPECT_NEAR(Vec3::Dot(b->Obj().Forward(), toLifted), 1.0f, 1e-4f);

    // Moved to exactly the range from the character: kept, even behind a wall.
    bot->GetBehaviour<engine::NavAgent>()->SetEnabled(false);
    bot->Obj().SetPosition(user->Obj().Position() + Vec3{0, 0, gun->ShootDistance});
    Obstacle({0, 1, 3});
    Engine().Tick();
    EXPECT_EQ(user->TargetEnemy.Get(), bot);
    // Just beyond: dropped, and nothing else is in range.
    bot->Obj().SetPosition(user->Obj().Position() + Vec3{0, 0, gun->ShootDistance + 0.01f});
    Engine().Tick();
    EXPECT_EQ(user->TargetEnemy.Get(), nullptr);
}

TEST_F(MovementTest, WithoutAFingerDownTheControllerStopsTheWalkInTheSameFrame) {
    Player* user = User({0, 0, 0});
    Engine().Tick();
    user->Activate();
    const Vec3 at = user->Obj().Position();
    user->WalkDirection = {1, 0, 0};
    Engine().Tick();
    EXPECT_EQ(user->WalkDirection.x, 0.0f);
    EXPECT_EQ(user->WalkDirection.z, 0.0f);
    EXPECT_NEAR(user->Obj().Position().x, at.x, 1e-4f);
}

TEST_F(MovementTest, WalkingIntoALooseBodyPushesItFlatButNotCharactersKinematicOrUnderfoot) {
    Player* user = User({0, 0, 0});
    Engine().Tick();
    struct Case {
        bool kinematic;
        const char* tag;
        float moveY;
        Vec3 velocity;
    } cases[] = {{false, "", 0.0f, {2, 0, 1}},
                 {false, "", -0.29f, {2, 0, 1}},
                 {true, "", 0.0f, {}},
                 {false, "Player", 0.0f, {}},
                 {false, "", -0.31f, {}}};
    for (const Case& c : cases) {
        engine::SceneObject* crate = engine::SceneObject::Create("Crate");
        crate->SetTag(c.tag);
        crate->AddBehaviour<engine::BoxCollider>();
        engine::PhysicsBody* body = crate->AddBehaviour<engine::PhysicsBody>();
        body->SetUseGravity(false);
        body->SetKinematic(c.kinematic);
        engine::WalkerHit hit;
        hit.body = body;
        hit.other = crate;
        hit.moveDirection = {1, c.moveY, 0.5f};
        user->OnWalkerHit(hit);
        const Vec3 v = body->Velocity();
        EXPECT_NEAR(v.x, c.velocity.x, 1e-5f) << c.tag << " " << c.moveY;
        EXPECT_NEAR(v.y, c.velocity.y, 1e-5f);
        EXPECT_NEAR(v.z, c.velocity.z, 1e-5f);
        engine::Destroy(crate);
    }
}

}  // namespace
