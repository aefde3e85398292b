#pragma once
// A gun held by a character: a child object created from the gun template of a PlayerGunDefinition when
// the character takes the gun up. The holder asks it to fire at its target every frame and tells it where
// to aim; the gun decides whether a shot is due, creates the bullets (one, or a fan of slugs) with their
// rolled damage, plays the shot sound with a pitch that climbs while one target is held, and animates its
// view: it turns smoothly towards the aim point, sways and kicks back on each shot.
//
// Guns never start a reload: firing is limited by the interval alone and BulletsLeft only counts down.
// A reload that something else starts (isReloading with reloadTimeLeft) runs out and refills.
#include <array>
#include <string>

#include "platform/audio/audio_clip.hpp"
#include "platform/math/math.hpp"
#include "platform/reflect/field_type.hpp"
#include "platform/scene/behaviour.hpp"
#include "platform/scene/scene_object.hpp"

namespace engine {
class AudioSource;
}

class Bullet;
class Player;

class Gun : public engine::Behaviour {
    ARENA_BEHAVIOUR(Gun, engine::Behaviour)
public:
    static void Reflect(engine::TypeBuilder<Gun>& t);

    std::string FriendlyName;
    engine::Ref<engine::SceneObject> LeftHandAnchor;
    engine::Ref<engine::SceneObject> RightHandAnchor;
    engine::Vec3 PositionOffset;
    engine::Ref<engine::SceneObject> Barrel;
    engine::Ref<engine::SceneObject> ViewContainer;
    float KnockBackPower = 1.0f;
    float ReloadTime = 2.0f;
    int32_t MagazineAmount = 10;
    float reloadTimeLeft = 0.0f;
    int32_t BulletsLeft = 0;
    float ShootDistance = 10.0f;
    float Damage = 25.0f;
    float DamageVar = 5.0f;
    float FireRate = 0.2f;
    float FireRateBoosterMul = 0.5f;
    float PlayerSpeedMul = 1.0f;
    float CriticalChance = 0.0f;
    engine::Vec2 CriticalMul;
    engine::Vec3 recoilForce;
    float StunChance = 0.0f;
    float StunDuration = 0.0f;
    float BulletSpeed = 100.0f;
    float AimSpeed = 0.1f;
    engine::TemplateRef<Bullet> BulletPrefab;
    bool IsShotGun = false;
    int32_t NumSlugs = 7;
    float Angle = 30.0f;
    engine::Ref<Bullet> LastBullet;
    engine::Ref<Player> OwnerPlayer;
    std::string Id;
    float nextFire = 0.0f;
    engine::Vec3 recoil;
    std::array<float, 10> rnd{};
    engine::Vec3 lookPos;
    engine::Vec3 targetLookPos;
    engine::AssetRef<engine::AudioClip> ShootSfx;
    engine::AssetRef<engine::AudioClip> ShootEnemySfx;
    engine::Ref<engine::AudioSource> audioSource;
    engine::Ref<Player> lastAimOn;
    bool isReloading = false;
    int32_t hitSfxIndex = 0;

    // Bots' shots sound quieter than the user's.
    static constexpr float kEnemyShotVolume = 0.1f;
    static constexpr float kBasePitch = 0.9f;
    static constexpr float kPitchStep = 0.03f;

    // Fires if a shot is due; answers whether it fired.
    bool Shoot(engine::Vec3 targetPosition);
    void SpawnBullet(engine::Vec3 targetPosition, engine::Quat extraRotation);
    // One bullet's damage before the global factor.
    float GetBulletDamage(const Bullet& b, float baseDamage) const;
    void PlaySfx(const engine::AssetRef<engine::AudioClip>& clip);
    // Restarts the pitch series when the target changes (to or from none counts).
    void AimOn(Player* enemy);
    void Aim(engine::Vec3 targetPosition) { targetLookPos = targetPosition; }
    engine::Vec3 AimPosition() const { return targetLookPos; }
    // The next shot after FireRate (by the booster's factor when active), without the global factor.
    void ResetFireRate(bool fireRateBoosterActive);
    bool HolderIsUser() const;

    void OnCreate() override;
    void OnFirstFrame() override;
    void OnFrame() override;
    void OnAfterFrame() override;
};
