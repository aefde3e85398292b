#pragma once
// A gun held by a character: a child object created from the gun template of a PlayerGunDefinition when
// the character takes the gun up. It carries the tuning that the holder reads (range, knock-back, walking
// speed factor) and the key and display name the holder copies in from the definition. Firing, bullets,
// sounds and the view's sway and recoil belong to the gun's own step.
#include <array>
#include <string>

#include "platform/math/math.hpp"
#include "platform/scene/behaviour.hpp"
#include "platform/scene/scene_object.hpp"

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
    bool IsShotGun = false;
    int32_t NumSlugs = 7;
    float Angle = 30.0f;
    engine::Ref<Player> OwnerPlayer;
    std::string Id;
    float nextFire = 0.0f;
    engine::Vec3 recoil;
    std::array<float, 10> rnd{};
    engine::Vec3 lookPos;
    engine::Vec3 targetLookPos;
    engine::Ref<Player> lastAimOn;
    bool isReloading = false;
    int32_t hitSfxIndex = 0;
};
