// The character's frame step: every character, the user's and each bot, turns towards where its
// controller asks it to walk, moves (the user's character only; bots are moved by their navigation agent),
// measures its ground speed for the walk animation, holds the nearest visible opponent in range, fires at
// it whenever the gun allows, and tells the gun where to aim. Also the push the user's character gives to
// loose bodies it walks into.
#include <cmath>
#include <limits>
#include <string>

#include "combat/player.hpp"
#include "combat/skins/player_skin.hpp"
#include "core/game_controller.hpp"
#include "platform/physics/contact.hpp"
#include "platform/physics/physics.hpp"
#include "platform/physics/physics_body.hpp"
#include "platform/scene/time.hpp"

namespace {
// Below this squared length the walking direction does not turn the facing.
constexpr float kTurnThresholdSq = 0.05f;
// The user's move carries this downward component, scaled like the walking speed.
constexpr float kDownwardMove = -2.0f;
// Guns fire at the target lifted by this much; the crosshair follows the same point.
constexpr engine::Vec3 kTargetLift{0.0f, 1.0f, 0.0f};
constexpr float kCrosshairFollow = 0.33f;
// A hit whose move points further down than this is the character stepping onto the body.
constexpr float kStepDownY = -0.3f;

void ShowMagazine(engine::Text* label, const Gun& gun) {
    if (!label) return;
    label->SetText(gun.isReloading ? std::string("R") : std::to_string(gun.BulletsLeft));
}

Skins::PlayerSkin* CurrentSkin(const Skins::PlayerSkinController* controller) {
    return controller ? controller->Skin.Get() : nullptr;
}

bool Eligible(const Player* p) {
    return p && !p->IsDead && p->Obj().ActiveInTree();
}
}  // namespace

void Player::OnFrame() {
    Gun* gun = ActiveGun.Get();
    if (!gun) return;
    if (!isActive) {
        IdleStep(*gun);
        return;
    }
    if (gameOver || IsDead) return;

    ShowMagazine(MagazineAmount.Get(), *gun);

    WalkDirection = WalkDirection.Normalized();
    if (WalkDirection.SqrLength() > kTurnThresholdSq) {
        const engine::Vec3 turned = engine::Vec3::Slerp(lookDirection, WalkDirection, LookSpeed);
        lookDirection = {turned.x, 0.0f, turned.z};
    }

    const float dt = engine::Time::FrameStep();
    if (engine::CharacterController* controller = characterController.Get()) {
        WalkDirection.y = kDownwardMove;
        controller->Move(WalkDirection *
                         (Speed * GunSpeedMul * GameController::Instance().UserPlayerSpeedMul * dt));
    }

    const engine::Vec3 position = Obj().Position();
    deltaPosition = position - prevPosition;
    prevPosition = position;
    if (dt > 0.0f) animationSpeed += (deltaPosition.Length() / dt - animationSpeed) * 0.5f;

    const float range = gun->ShootDistance;
    LookAtPosition = position + lookDirection * range;

    // The held target is kept by distance from the character; a new one is looked for from the barrel.
    if (Player* held = TargetEnemy.Get();
        held && (held->Obj().Position() - position).SqrLength() > range * range)
        TargetEnemy = nullptr;
    if (!TargetEnemy.Get() || TargetEnemy.Get()->IsDead) TargetEnemy = GetNearestEnemy(range);

    Player* target = TargetEnemy.Get();
    if (target) {
        LookAtPosition = target->Obj().Position();
        if (gun->Shoot(target->Obj().Position() + kTargetLift)) {
            ShowMagazine(MagazineAmount.Get(), *gun);
            OnShootAction(gun, target);
        }
    }

    if (::Crosshair* crosshair = Crosshair.Get()) {
        engine::SceneObject& marker = crosshair->Obj();
        if (target)
            marker.SetPosition(engine::Vec3::LerpUnclamped(
                marker.Position(), target->Obj().Position() + kTargetLift, kCrosshairFollow));
        else
            marker.SetPosition(LookAtPosition);
    }

    if (Skins::PlayerSkin* skin = CurrentSkin(skinController.Get())) {
        // On the user's character the direction carries the downward component; the skin uses x and z.
        skin->SetMoveDirection(WalkDirection);
        skin->LookAt(LookAtPosition);
        skin->SetMoveSpeed(animationSpeed);
        skin->UpdateHandsPosition(gun);
    }

    gun->targetLookPos = LookAtPosition + AimOffset;
    gun->AimOn(target);
}

void Player::IdleStep(Gun& gun) {
    // Measured from the world origin, not from the character: idle characters turn towards the middle.
    LookAtPosition = Obj().Forward() * gun.ShootDistance;
    if (Skins::PlayerSkin* skin = CurrentSkin(skinController.Get())) {
        skin->SetMoveDirection(engine::Vec3::One());
        skin->LookAt(LookAtPosition);
        skin->SetMoveSpeed(0.0f);
        skin->UpdateHandsPosition(&gun);
    }
    gun.targetLookPos = LookAtPosition + AimOffset;
    if (::Crosshair* crosshair = Crosshair.Get()) crosshair->Obj().SetPosition(LookAtPosition);
}

Player* Player::GetNearestEnemy(float maxDistance) const {
    const Gun* gun = ActiveGun.Get();
    if (!gun) return nullptr;
    const engine::SceneObject* barrel = gun->Barrel.Get();
    const engine::Vec3 from = barrel ? barrel->Position() : gun->Obj().Position();
    Player* best = nullptr;
    float bestSq = maxDistance * maxDistance;
    for (const engine::Ref<Player>& ref : enemies) {
        Player* p = ref.Get();
        if (!Eligible(p)) continue;
        const engine::Vec3 d = p->Obj().Position() - from;
        const float sq = d.SqrLength();
        if (!(sq < bestSq)) continue;
        const float length = std::sqrt(sq);
        if (length > 0.0f && engine::Physics::CastRay(from, d / length, length, RayObstacleMask)) continue;
        best = p;
        bestSq = sq;
    }
    return best;
}

Player* Player::GetNearestEnemyOnStage() const {
    const Gun* gun = ActiveGun.Get();
    if (!gun) return nullptr;
    const engine::SceneObject* barrel = gun->Barrel.Get();
    const engine::Vec3 from = barrel ? barrel->Position() : gun->Obj().Position();
    Player* best = nullptr;
    float bestSq = std::numeric_limits<float>::max();
    for (const engine::Ref<Player>& ref : enemies) {
        Player* p = ref.Get();
        if (!Eligible(p)) continue;
        const float sq = (p->Obj().Position() - from).SqrLength();
        if (sq < bestSq) {
            best = p;
            bestSq = sq;
        }
    }
    return best;
}

void Player::OnWalkerHit(const engine::WalkerHit& hit) {
    engine::PhysicsBody* body = hit.body;
    if (!body || body->isKinematic || hit.moveDirection.y < kStepDownY) return;
    if (hit.other && hit.other->HasTag("Player")) return;
    body->SetVelocity(engine::Vec3{hit.moveDirection.x, 0.0f, hit.moveDirection.z} * PushPower);
}
