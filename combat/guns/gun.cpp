/*
 * Turns the holder's requests into timed shots and an animated view. Player::OnFrame calls Shoot,
 * then sets targetLookPos and calls AimOn; Shoot checks the reload and the interval, spawns the
 * bullets and plays the sound. OnFrame only runs down a reload, while OnAfterFrame eases the view
 * towards the new aim point and lets the recoil set by Shoot fade.
 */
#include "combat/guns/gun.hpp"

#include <cmath>

#include "combat/bullets/bullet.hpp"
#include "combat/player.hpp"
#include "core/game_controller.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/core/random.hpp"
#include "platform/scene/engine.hpp"
#include "platform/scene/time.hpp"

void Gun::Reflect(engine::TypeBuilder<Gun>& t) {
    t.Field("LeftHandAnchor", &Gun::LeftHandAnchor)
        .Field("RightHandAnchor", &Gun::RightHandAnchor)
        .Field("PositionOffset", &Gun::PositionOffset)
        .Field("Barrel", &Gun::Barrel)
        .Field("ViewContainer", &Gun::ViewContainer)
        .Field("KnockBackPower", &Gun::KnockBackPower)
        .Field("ReloadTime", &Gun::ReloadTime)
        .Field("MagazineAmount", &Gun::MagazineAmount)
        .Field("ShootDistance", &Gun::ShootDistance)
        .Field("Damage", &Gun::Damage)
        .Field("DamageVar", &Gun::DamageVar)
        .Field("FireRate", &Gun::FireRate)
        .Field("FireRateBoosterMul", &Gun::FireRateBoosterMul)
        .Field("PlayerSpeedMul", &Gun::PlayerSpeedMul)
        .Field("CriticalChance", &Gun::CriticalChance)
        .Field("CriticalMul", &Gun::CriticalMul)
        .Field("recoilForce", &Gun::recoilForce)
        .Field("StunChance", &Gun::StunChance)
        .Field("StunDuration", &Gun::StunDuration)
        .Field("BulletSpeed", &Gun::BulletSpeed)
        .Field("AimSpeed", &Gun::AimSpeed)
        .Field("BulletPrefab", &Gun::BulletPrefab)
        .Field("IsShotGun", &Gun::IsShotGun)
        .Field("NumSlugs", &Gun::NumSlugs)
        .Field("Angle", &Gun::Angle)
        .Field("ShootSfx", &Gun::ShootSfx)
        .Field("ShootEnemySfx", &Gun::ShootEnemySfx);
}

void Gun::OnCreate() {
    // Random phases keep guns from swaying in step.
    for (float& r : rnd) r = engine::Random::Value();
}

void Gun::OnFirstFrame() {
    audioSource = GetBehaviour<engine::AudioSource>();
    BulletsLeft = MagazineAmount;
}

bool Gun::HolderIsUser() const {
    const Player* holder = OwnerPlayer.Get();
    return holder && holder->UserControlled();
}

bool Gun::Shoot(engine::Vec3 targetPosition) {
    if (isReloading) return false;
    const float now = engine::Time::GameTime();
    if (!(now > nextFire)) return false;
    recoil = recoilForce;
    // Counted from now, so a late frame earns no extra shots. FireRate is an interval, and smaller
    // is faster: 0.2 with a factor of 0.5 waits 0.1 seconds.
    nextFire = now + FireRate * GameController::Instance().FireRateMul;
    if (IsShotGun) {
        // The fan runs from -Angle up to one step short of +Angle.
        for (int32_t i = 0; i < NumSlugs; ++i) {
            // With 7 slugs and Angle 30 the step is about 8.57 degrees, giving yaws from -30 to
            // about 21.4. With no slugs the loop is skipped, so nothing divides by zero.
            const float yaw = (2.0f * Angle / static_cast<float>(NumSlugs)) * static_cast<float>(i) - Angle;
            SpawnBullet(targetPosition, engine::Quat::AngleAxis(yaw, engine::Vec3::Up()));
        }
    } else {
        SpawnBullet(targetPosition, engine::Quat::Identity());
    }
    PlaySfx(HolderIsUser() ? ShootSfx : ShootEnemySfx);
    // Counts shots, not slugs: a fan of seven costs one.
    --BulletsLeft;
    return true;
}

void Gun::SpawnBullet(engine::Vec3 targetPosition, engine::Quat extraRotation) {
    if (!BulletPrefab) return;
    const engine::SceneObject* muzzle = Barrel.Get();
    const engine::SceneObject& from = muzzle ? *muzzle : Obj();
    // Bullets churn: spent ones go back to the template's pool and come out again here.
    Bullet* b = engine::Spawn(BulletPrefab, from.Position(), from.Rotation());
    if (!b) return;
    LastBullet = b;
    // The draw order is fixed: critical roll, stun roll, damage spread, then the critical factor.
    b->IsCritical = engine::Random::Value() <= CriticalChance;
    // The roll stands left of the && so that it is drawn even for a critical bullet, which then
    // cannot stun.
    b->IsStun = engine::Random::Value() <= StunChance && !b->IsCritical;
    b->StunDuration = StunDuration;
    // Needs IsCritical already set, since GetBulletDamage reads it from the bullet.
    b->UpdateDamage(GetBulletDamage(*b, Damage) * GameController::Instance().BulletDamageMul);
    b->OwnerGun = this;
    b->Obj().LookAt(targetPosition);
    // Has to follow LookAt, which would overwrite it. Multiplying on the right turns the bullet
    // about its own up axis, not the world's.
    b->Obj().SetRotation(b->Obj().Rotation() * extraRotation);
    b->Fly(BulletSpeed);
}

float Gun::GetBulletDamage(const Bullet& b, float baseDamage) const {
    const float v = engine::Random::Range(-DamageVar, DamageVar);
    // The spread is added before the factor and grows with it: 25 with a spread of 3 and a factor
    // of 2 gives 56.
    if (b.IsCritical) return (baseDamage + v) * engine::Random::Range(CriticalMul.x, CriticalMul.y);
    return baseDamage + v;
}

void Gun::PlaySfx(const engine::AssetRef<engine::AudioClip>& clip) {
    engine::AudioSource* source = audioSource.Get();
    if (!clip || !source) return;
    // The first shot at a target plays at 0.90 and the eleventh at 1.20; AimOn starts the climb
    // again.
    source->SetPitch(kBasePitch + kPitchStep * static_cast<float>(hitSfxIndex));
    if (!HolderIsUser()) source->SetVolume(kEnemyShotVolume);
    source->PlayOnce(clip);
    ++hitSfxIndex;
}

void Gun::AimOn(Player* enemy) {
    // Get() is null both for no target and for one that was destroyed. Comparing IsEmpty as well
    // makes going from a destroyed target to none count as a change.
    if (lastAimOn.Get() == enemy && lastAimOn.IsEmpty() == (enemy == nullptr)) return;
    lastAimOn = enemy;
    hitSfxIndex = 0;
}

void Gun::ResetFireRate(bool fireRateBoosterActive) {
    // Replaces any wait still running: 0.2 with a booster factor of 0.5 allows a shot 0.1 seconds
    // from now. The next Shoot sets its own interval again.
    nextFire = engine::Time::GameTime() + FireRate * (fireRateBoosterActive ? FireRateBoosterMul : 1.0f);
}

void Gun::OnFrame() {
    if (!isReloading) return;
    if (reloadTimeLeft > 0.0f) reloadTimeLeft -= engine::Time::FrameStep();
    if (reloadTimeLeft <= 0.0f) {
        isReloading = false;
        BulletsLeft = MagazineAmount;
    }
}

void Gun::OnAfterFrame() {
    // Keeps 90% of the kick each frame, so about 48% is left after seven frames.
    recoil = engine::Vec3::Lerp(recoil, engine::Vec3::Zero(), 0.1f);
    lookPos = engine::Vec3::Lerp(lookPos, targetLookPos, AimSpeed);
    Obj().LookAt(lookPos);
    if (engine::SceneObject* view = ViewContainer.Get()) {
        // The cosine of a sine stays between about 0.54 and 1, so each axis sways between roughly
        // 0.022 and 0.04 in size and never crosses zero.
        const float t = engine::Time::SecondsSinceLevelLoad();
        const engine::Vec3 sway{0.04f * std::cos(std::sin(t + 100.0f * rnd[0])),
                                -0.04f * std::cos(std::sin(t + 100.0f * rnd[1])),
                                -0.04f * std::cos(std::sin(t + 100.0f * rnd[2]))};
        // Rebuilt from PositionOffset every time, so sway and recoil do not add up over frames.
        view->SetLocalPosition(PositionOffset + sway + recoil);
    }
}
