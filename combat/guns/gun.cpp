#include "combat/guns/gun.hpp"

#include "combat/player.hpp"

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
        .Field("IsShotGun", &Gun::IsShotGun)
        .Field("NumSlugs", &Gun::NumSlugs)
        .Field("Angle", &Gun::Angle);
}
