// Bullets: the easing speed factor, who gets hit and in what order things are heard, spent bullets on
// their own layer, and the shove given to loose bodies, with real physics on the exact test clock.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "combat/bullets/bullet.hpp"
#include "core/game_controller.hpp"
#include "platform/physics/collider.hpp"
#include "platform/physics/physics_body.hpp"
#include "tests/game/combat/combat_fixture.hpp"

using engine::Vec3;

namespace {

class BulletTest : public test::CombatFixture {
protected:
    // A bullet from `shooter`'s gun at `from`, flying along +x, at the gun's nominal speed.
    Bullet* Fire(Player* shooter, Vec3 from, float damage = 25.0f) {
        Gun* gun = shooter->ActiveGun.Get();
        Bullet* b = engine::MakeCopy(gun->BulletPrefab, from, engine::Quat::FacingRotation({1, 0, 0}));
        b->UpdateDamage(damage);
        b->OwnerGun = gun;
        b->Fly(gun->BulletSpeed);
        return b;
    }
    engine::SceneObject* Wall(Vec3 at) {
        engine::SceneObject* w = engine::SceneObject::Create("Wall");
        w->SetPosition(at);
        w->AddBehaviour<engine::BoxCollider>()->size = {0.5f, 4, 4};
        return w;
    }
};

TEST_F(BulletTest, SpeedStartsAtThirteenTenthsAndSettlesAtSevenTenthsOfNominal) {
    Player* user = User({0, 0, -20});
    Player* bot = Bot({0, 0, 20});
    Engine().Tick();
    GameController::Instance().UserPlayerBulletSpeedMul = 1.5f;
    struct Case {
        Player* shooter;
        float first, settled;
    } cases[] = {{user, 195.0f, 105.0f}, {bot, 130.0f, 70.0f}};
    for (const Case& c : cases) {
        c.shooter->ActiveGun.Get()->BulletSpeed = 100;
        Bullet* b = Fire(c.shooter, {0, 30, 0});
        engine::PhysicsBody* body = b->GetBehaviour<engine::PhysicsBody>();
        // Step frame by frame until the first physics step has driven it.
        while (b->SpeedFactor() == Bullet::kStartSpeedFactor) Engine().Tick();
        EXPECT_NEAR(body->Velocity().Length(), c.first, 1e-3f);
        EXPECT_NEAR(b->SpeedFactor(), 1.2647f, 1e-4f);
        // About 100 steps of 0.02 s fill the 2 s lifetime; measure just before it runs out.
        engine::Ref<Bullet> ref(b);
        while (ref.IsAlive() && b->SpeedFactor() > 0.7016f) Engine().Tick();
        ASSERT_TRUE(ref.IsAlive());
        EXPECT_NEAR(b->SpeedFactor(), 0.7015f, 3e-4f);
        EXPECT_NEAR(body->Velocity().Length(), c.settled, c.settled * 0.01f);
        engine::Destroy(&b->Obj());
        Engine().Tick();
    }
}

TEST_F(BulletTest, KillingBulletRaisesDeathThenKillThenDeliveryThenIsSpent) {
    Player* user = User({0, 0, 0});
    Player* bot = Bot({4, 0, 0});
    Engine().Tick();
    std::vector<std::string> trace;
    Bullet* bullet = nullptr;
    bot->OnDead.Subscribe(nullptr, [&](Player*) { trace.push_back("dead"); });
    user->OnMakeKill.Subscribe(nullptr,
                               [&](Player*, Gun*, Player* v) { trace.push_back(v == bot ? "kill" : "?"); });
    user->OnDamageDelivered.Subscribe(nullptr, [&](Player* v) {
        trace.push_back(v == bot && v->IsDead ? "delivered to dead" : "?");
        EXPECT_GT(bullet->Damage, 0.0f);  // not yet spent
    });
    const int lightBefore = Pulses(engine::HapticKind::LightImpact);
    bullet = Fire(user, {1, 1, 0}, 500.0f);
    RunUntil([&] { return bot->IsDead; }, 60);
    EXPECT_EQ(trace, (std::vector<std::string>{"dead", "kill", "delivered to dead"}));
    EXPECT_EQ(bullet->Damage, 0.0f);
    EXPECT_EQ(bullet->Obj().Layer(), Bullet::kSpentLayer);
    EXPECT_EQ(Pulses(engine::HapticKind::MediumImpact), 1);
    EXPECT_EQ(Pulses(engine::HapticKind::LightImpact), lightBefore);
}

TEST_F(BulletTest, NonLethalHitOnAChildColliderDamagesTheCharacterAndPulsesLightly) {
    Player* user = User({0, 0, 0});
    Player* bot = Bot({6, 0, 0});
    engine::SceneObject* arm = bot->Obj().CreateChild("Arm");
    arm->SetLocalPosition({-0.6f, 1, 0});
    arm->AddBehaviour<engine::BoxCollider>()->size = {0.3f, 0.3f, 0.3f};
    Engine().Tick();
    Fire(user, {1, 1, 0}, 10.0f);
    RunUntil([&] { return bot->CurrentHealth < bot->Health; }, 60);
    EXPECT_FLOAT_EQ(bot->CurrentHealth, bot->Health - 10.0f);
    EXPECT_EQ(Pulses(engine::HapticKind::LightImpact), 1);
    EXPECT_EQ(Pulses(engine::HapticKind::MediumImpact), 0);
}

TEST_F(BulletTest, WallSpendsTheBulletWhichHidesItsTrailAndGoesAfterItsLifetime) {
    Player* user = User({0, 0, -10});
    Engine().Tick();
    Wall({5, 1, 0});
    Bullet* b = Fire(user, {0, 1, 0});
    engine::Ref<Bullet> ref(b);
    engine::SceneObject* trail = b->Trail.Get();
    ASSERT_NE(trail, nullptr);
    int frames = RunUntil([&] { return b->Damage <= 0.0f; }, 60);
    EXPECT_LT(frames, 60);
    EXPECT_FALSE(trail->ActiveFlag());
    EXPECT_EQ(b->Obj().Layer(), Bullet::kSpentLayer);
    EXPECT_EQ(trail->Layer(), Bullet::kSpentLayer);
    // Destroyed 2 s (120 frames) after its first frame, whatever its state.
    RunUntil([&] { return !ref.IsAlive(); }, 200);
    EXPECT_FALSE(ref.IsAlive());
}

// Spent on a wall, the bullet drops to the floor, stops and falls asleep well before its lifetime ends,
// so it no longer costs the simulation anything; a live one still flies straight and level.
TEST_F(BulletTest, ASpentBulletSlowsAndComesToRestWithinItsLifetime) {
    Player* user = User({0, 0, -10});
    Engine().Tick();
    Wall({5, 1, 0});
    Bullet* b = Fire(user, {0, 1, 0});
    engine::Ref<Bullet> ref(b);
    engine::PhysicsBody* body = b->GetBehaviour<engine::PhysicsBody>();
    RunUntil([&] { return b->Damage <= 0.0f; }, 60);
    ASSERT_LE(b->Damage, 0.0f);
    EXPECT_NEAR(b->Obj().Position().y, 1.0f, 1e-3f);  // not a hair of drop while it flew
    const int frames = RunUntil([&] { return body->IsSleeping(); }, 120);
    ASSERT_TRUE(ref.IsAlive());
    EXPECT_TRUE(body->IsSleeping());
    EXPECT_LT(frames, 110);  // asleep before its 2 s are up, out of the simulation's moving set
    EXPECT_LT(body->Velocity().Length(), 1e-3f);
}

TEST_F(BulletTest, ASpentBulletComesBackFromThePoolAsFreshAsANewOne) {
    Player* user = User({0, 0, -10});
    Engine().Tick();
    Wall({5, 1, 0});
    Gun* gun = user->ActiveGun.Get();
    const engine::ObjectTemplate& shape = *gun->BulletPrefab.Get();
    // A life: fired along +x from the gun's pool, spent on the wall, gone after its lifetime.
    struct Life {
        Bullet* bullet;
        int layer, trailLayer;
        bool trailActive;
        float firstStepFactor;
        int framesToSpend;
    };
    auto live = [&] {
        Bullet* b = engine::Spawn(gun->BulletPrefab, Vec3{0, 1, 0}, engine::Quat::FacingRotation({1, 0, 0}));
        b->UpdateDamage(25.0f);
        b->OwnerGun = gun;
        b->Fly(gun->BulletSpeed);
        Life life{b, b->Obj().Layer(), b->Trail->Layer(), b->Trail->ActiveFlag(), 0.0f, 0};
        while (b->SpeedFactor() == Bullet::kStartSpeedFactor) Engine().Tick();
        life.firstStepFactor = b->SpeedFactor();
        life.framesToSpend = RunUntil([&] { return b->Damage <= 0.0f; }, 60);
        engine::Ref<Bullet> ref(b);
        RunUntil([&] { return !ref.IsAlive(); }, 200);
        EXPECT_FALSE(ref.IsAlive());
        return life;
    };
    const Life first = live();
    const Life second = live();
    EXPECT_EQ(second.bullet, first.bullet);  // the same memory, from the pool
    // Both from the pool: the gun's bullets were made ready when the gun was taken up.
    EXPECT_EQ(Engine().FindPool(shape)->ReuseCount(), 2u);
    EXPECT_EQ(second.layer, shape.Root().Layer());
    EXPECT_NE(second.layer, Bullet::kSpentLayer);
    EXPECT_EQ(second.trailLayer, first.trailLayer);
    EXPECT_TRUE(second.trailActive);
    EXPECT_FLOAT_EQ(second.firstStepFactor, first.firstStepFactor);
    EXPECT_LT(second.framesToSpend, 60);
    EXPECT_NEAR(second.framesToSpend, first.framesToSpend, 1);
}

TEST_F(BulletTest, LooseBodyOnItsLayerIsShovedAlongTheBulletsTravel) {
    Player* user = User({0, 0, -10});
    Engine().Tick();
    engine::SceneObject* crate = engine::SceneObject::Create("Crate");
    crate->SetLayer(Bullet::kPushLayer);
    crate->SetPosition({5, 1, 0});
    crate->AddBehaviour<engine::BoxCollider>()->size = {1, 1, 1};
    engine::PhysicsBody* body = crate->AddBehaviour<engine::PhysicsBody>();
    body->SetUseGravity(false);
    Bullet* b = Fire(user, {0, 1, 0});
    b->UpdateDamage(0.0f);  // spent bullets push too
    EXPECT_EQ(b->Obj().Layer(), Bullet::kSpentLayer);
    b->GetBehaviour<engine::PhysicsBody>()->SetVelocity({60, 0, 0});
    RunUntil([&] { return body->Velocity().x > 1.0f; }, 30);
    EXPECT_GT(body->Velocity().x, 1.0f);
}

}  // namespace
