// Guns: the fire interval and the global factors, rolled damage and criticals, the shotgun's fan, and the
// shot pitch series, on characters copied from the game's templates.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "combat/bullets/bullet.hpp"
#include "core/game_controller.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/core/random.hpp"
#include "platform/scene/time.hpp"
#include "tests/game/combat/combat_fixture.hpp"

using engine::Vec3;

namespace {

class GunTest : public test::CombatFixture {
protected:
    // A user holding the pistol, far from anyone, so nothing it fires hits.
    Gun* HeldGun() {
        Player* user = User({0, 0, 0});
        Engine().Tick();
        return user->ActiveGun.Get();
    }
    std::vector<Bullet*> Bullets() { return engine::FindAll<Bullet>(); }
    void ClearBullets() {
        for (Bullet* b : Bullets()) engine::Destroy(&b->Obj());
        Engine().Tick();
    }
};

TEST_F(GunTest, FiresOnlyStrictlyAfterTheIntervalScaledByTheGlobalFactor) {
    Gun* gun = HeldGun();
    GameController::Instance().FireRateMul = 2.0f;
    gun->FireRate = 0.2f;
    gun->nextFire = 0.0f;
    const float start = engine::Time::GameTime();
    ASSERT_TRUE(gun->Shoot({0, 1, 10}));
    EXPECT_FLOAT_EQ(gun->nextFire, start + 0.4f);
    EXPECT_FALSE(gun->Shoot({0, 1, 10}));  // same moment
    EXPECT_EQ(gun->BulletsLeft, gun->MagazineAmount - 1);

    // Fire is refused until the game time passes nextFire; slow motion slows the clock and so the rate.
    engine::Time::SetTimeScale(0.5f);
    int frames = 0;
    while (!gun->Shoot({0, 1, 10}) && frames < 200) {
        Engine().Tick();
        ++frames;
    }
    engine::Time::SetTimeScale(1.0f);
    // 0.4 s of game time at half speed is 0.8 s of frames: the first frame past it, about 48 of 1/60 s.
    const float now = engine::Time::GameTime();
    EXPECT_GT(now, start + 0.4f);
    EXPECT_LE(now - 0.5f / 60.0f, start + 0.4f + 1e-5f);
    EXPECT_NEAR(frames, 48, 1);

    // A reload in progress refuses, then refills the magazine when it runs out.
    gun->isReloading = true;
    gun->reloadTimeLeft = 0.05f;
    gun->nextFire = 0.0f;
    EXPECT_FALSE(gun->Shoot({0, 1, 10}));
    for (int i = 0; i < 4; ++i) Engine().Tick();
    EXPECT_FALSE(gun->isReloading);
    EXPECT_EQ(gun->BulletsLeft, gun->MagazineAmount);
}

TEST_F(GunTest, DamageSpreadsAroundTheBaseAndCriticalsMultiplyIt) {
    Gun* gun = HeldGun();
    engine::Random::Seed(7);
    GameController::Instance().BulletDamageMul = 1.0f;
    struct Case {
        float chance;
        engine::Vec2 mul;
        float lo, hi;
        bool critical;
    } cases[] = {{0.0f, {0, 0}, 20, 30, false}, {1.0f, {2, 3}, 40, 90, true}};
    for (const Case& c : cases) {
        gun->Damage = 25;
        gun->DamageVar = 5;
        gun->CriticalChance = c.chance;
        gun->CriticalMul = c.mul;
        gun->StunChance = 1.0f;  // never on a critical bullet
        float lo = 1e9f, hi = -1e9f;
        for (int i = 0; i < 200; ++i) {
            gun->nextFire = -1.0f;
            ASSERT_TRUE(gun->Shoot({0, 1, 10}));
            Bullet* b = gun->LastBullet.Get();
            ASSERT_NE(b, nullptr);
            EXPECT_EQ(b->IsCritical, c.critical);
            EXPECT_EQ(b->IsStun, !c.critical);
            lo = std::min(lo, b->Damage);
            hi = std::max(hi, b->Damage);
            engine::Destroy(&b->Obj());
        }
        EXPECT_GE(lo, c.lo);
        EXPECT_LE(hi, c.hi);
        // The rolls really spread over most of the range.
        EXPECT_LT(lo, c.lo + (c.hi - c.lo) * 0.2f);
        EXPECT_GT(hi, c.hi - (c.hi - c.lo) * 0.2f);
        Engine().Tick();
    }
}

TEST_F(GunTest, ShotgunFanRunsFromMinusAngleUpToOneStepShortOfPlusAngle) {
    Gun* gun = HeldGun();
    gun->IsShotGun = true;
    gun->NumSlugs = 4;
    gun->Angle = 30;
    ClearBullets();
    gun->nextFire = -1.0f;
    const Vec3 muzzle = gun->Barrel.Get()->Position();
    const Vec3 target = muzzle + Vec3{0, 0, 10};
    ASSERT_TRUE(gun->Shoot(target));
    std::vector<float> yaws;
    for (Bullet* b : Bullets()) {
        const Vec3 f = b->Obj().Forward();
        yaws.push_back(std::atan2(f.x, f.z) * 180.0f / 3.14159265f);
    }
    std::sort(yaws.begin(), yaws.end());
    ASSERT_EQ(yaws.size(), 4u);
    const float expected[] = {-30, -15, 0, 15};
    for (size_t i = 0; i < 4; ++i) EXPECT_NEAR(yaws[i], expected[i], 0.01f);

    // No slugs: nothing flies, but the shot still counts and sounds.
    ClearBullets();
    gun->NumSlugs = 0;
    gun->nextFire = -1.0f;
    const int left = gun->BulletsLeft;
    EXPECT_TRUE(gun->Shoot(target));
    EXPECT_TRUE(Bullets().empty());
    EXPECT_EQ(gun->BulletsLeft, left - 1);
}

TEST_F(GunTest, PitchClimbsPerShotAtOneTargetAndRestartsOnAChange) {
    Player* user = User({0, 0, 0});
    Player* a = Bot({20, 0, 0});
    Player* b = Bot({-20, 0, 0});
    Engine().Tick();
    Gun* gun = user->ActiveGun.Get();
    engine::AudioSource* source = gun->audioSource.Get();
    ASSERT_NE(source, nullptr);
    gun->ShootSfx = engine::AssetRef<engine::AudioClip>(std::make_shared<engine::AudioClip>());
    gun->AimOn(a);
    for (int i = 0; i < 10; ++i) {
        gun->nextFire = -1.0f;
        ASSERT_TRUE(gun->Shoot({0, 1, 10}));
        EXPECT_NEAR(source->Pitch, 0.9f + 0.03f * static_cast<float>(i), 1e-5f);
        gun->AimOn(a);
    }
    EXPECT_NEAR(source->Pitch, 1.17f, 1e-5f);
    EXPECT_FLOAT_EQ(source->Volume, 1.0f);  // the user's gun keeps its authored volume
    gun->AimOn(b);
    gun->nextFire = -1.0f;
    gun->Shoot({0, 1, 10});
    EXPECT_NEAR(source->Pitch, 0.9f, 1e-5f);

    // A bot's gun plays quietly.
    Gun* botGun = a->ActiveGun.Get();
    botGun->ShootEnemySfx = gun->ShootSfx;
    botGun->nextFire = -1.0f;
    ASSERT_TRUE(botGun->Shoot({0, 1, 0}));
    EXPECT_FLOAT_EQ(botGun->audioSource.Get()->Volume, 0.1f);
}

TEST_F(GunTest, RecoilKicksOnEachShotAndTheViewAndAimSettleByFixedFractionsPerFrame) {
    Gun* gun = HeldGun();
    gun->recoilForce = {0, 0, -0.2f};
    gun->AimSpeed = 0.1f;
    gun->lookPos = gun->Obj().Position() + Vec3{0, 0, 5};
    gun->targetLookPos = gun->lookPos;
    gun->nextFire = -1.0f;
    ASSERT_TRUE(gun->Shoot({0, 1, 10}));
    EXPECT_EQ(gun->recoil, gun->recoilForce);
    float expected = -0.2f;
    for (int i = 0; i < 3; ++i) {
        // The holder's idle step writes the aim point each frame, before the gun's view follows it.
        const Vec3 before = gun->lookPos;
        Engine().Tick();
        const Vec3 towards = before + (gun->targetLookPos - before) * 0.1f;
        EXPECT_NEAR(Vec3::Distance(gun->lookPos, towards), 0.0f, 1e-4f) << "frame " << i;
        expected *= 0.9f;
        EXPECT_NEAR(gun->recoil.z, expected, 1e-5f) << "frame " << i;
        const Vec3 offset = gun->ViewContainer.Get()->LocalPosition() - gun->PositionOffset - gun->recoil;
        // The sway stays within its 0.04 amplitude on each axis.
        EXPECT_LE(std::fabs(offset.x), 0.04f + 1e-5f);
        EXPECT_LE(std::fabs(offset.y), 0.04f + 1e-5f);
        EXPECT_LE(std::fabs(offset.z), 0.04f + 1e-5f);
    }
}

}  // namespace
