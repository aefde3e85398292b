/*
 * Carries a character through a match: set up with full health, a skin and a gun, then activated,
 * hit or healed, killed and brought back. Health changes go through one setter that keeps the
 * stored value in range and updates the bar. Death switches the object off rather than destroying
 * it, and Reset undoes that, so the same object serves the whole match. State is stored before the
 * matching event is raised, so listeners read the new values. Skin, gun, bars and effects are
 * looked up through references and skipped when absent.
 */
#include "combat/player.hpp"

#include <algorithm>

#include "combat/ai/fight_reach.hpp"
#include "platform/ai/behaviour_tree.hpp"
#include "platform/core/log.hpp"
#include "platform/navigation/nav_agent_behaviour.hpp"
#include "platform/render/mesh_renderer.hpp"
#include "platform/scene/engine.hpp"
#include "platform/tween/tween_manager.hpp"

void Player::Reflect(engine::TypeBuilder<Player>& t) {
    t.Field("Money", &Player::Money)
        .Field("Tokens", &Player::Tokens)
        .Field("DefaultSkin", &Player::DefaultSkin)
        .Field("DefaultGun", &Player::DefaultGun)
        .Field("MagazineAmount", &Player::MagazineAmount)
        .Field("Speed", &Player::Speed)
        .Field("Health", &Player::Health)
        .Field("ProjectorContainer", &Player::ProjectorContainer)
        .Field("DamagePopupPrefab", &Player::DamagePopupPrefab)
        .Field("PromoFX", &Player::PromoFX)
        .Field("RespawnFX", &Player::RespawnFX)
        .Field("HealthBar", &Player::HealthBar)
        .Field("ReloadBar", &Player::ReloadBar)
        .Field("Crosshair", &Player::Crosshair)
        .Field("RayObstacleMask", &Player::RayObstacleMask)
        .Field("PushPower", &Player::PushPower)
        .Field("LookSpeed", &Player::LookSpeed)
        .Field("PuffFx", &Player::PuffFx)
        .Field("AimOffset", &Player::AimOffset)
        .Field("HitFx", &Player::HitFx);
}

// --- creation ---

void Player::OnCreate() {
    // CurrentHealth starts at zero, so this fills it to the maximum and sets the bar.
    SetHealth(Health);
    startScale = Obj().LocalScale();
    prevPosition = Obj().Position();
    // UserControlled() tests this reference, so until it is found every character counts as a bot.
    characterController = GetBehaviour<engine::CharacterController>();
    collector = GetBehaviour<Collector>();
    skinController = GetBehaviour<Skins::PlayerSkinController>();
    // A skin that is already on is kept; the default fills in only when there is none.
    if (skinController && !skinController->HasSkin()) skinController->SetSkin(DefaultSkin.Get());
    if (!ActiveGun) PickupGun(DefaultGun.Get());
    if (DamagePopupPrefab) engine::Engine::Current().ReservePool(DamagePopupPrefab.Shared(), kPopupsReserved);
}

void Player::OnFirstFrame() {
    // Hidden until Activate() shows it.
    ShowCrosshair(false);
}

void Player::ShowCrosshair(bool shown) {
    if (::Crosshair* crosshair = Crosshair.Get()) crosshair->Obj().SetActive(shown);
}

// --- derived values ---

std::string Player::GetSkinID() const {
    return skinController ? skinController->SkinId : std::string();
}

std::string Player::GetGunID() const {
    if (const Gun* gun = ActiveGun.Get()) return gun->Id;
    if (const PlayerGunDefinition* def = DefaultGun.Get()) return def->id;
    return {};
}

// --- health ---

void Player::SetHealth(float health) {
    // With a maximum of 100, a request for 120 stores 100 while the bar below receives 1.2.
    CurrentHealth = std::clamp(health, 0.0f, Health);
    // The bar gets the value asked for, over the maximum or not; it clamps on its own.
    if (::HealthBar* bar = HealthBar.Get()) bar->SetValue(health / Health);
}

void Player::Hit(float damage, Gun* murderGun, Bullet* /*bullet*/, engine::Vec3 dir) {
    // A dead character takes no more hits, so it shows no further damage numbers and no second
    // kill is credited.
    if (IsDead) return;
    ShowPopup(-damage);
    // Floored here as well as in SetHealth, because the bar gets the unclamped request: 50 damage
    // at 30 health sends it 0 instead of a negative fraction.
    SetHealth(std::max(0.0f, CurrentHealth - damage));
    if (CurrentHealth <= 0.0f) {
        Die();
        // After the victim's own OnDead: the match rules have seen the death before the kill is credited.
        if (murderGun) {
            if (Player* killer = murderGun->OwnerPlayer.Get()) killer->_OnMakeKill(this, murderGun);
        }
    }
    if (!UserControlled() && murderGun) {
        // dir points back against the bullet's travel, so the bot is thrown away from the shooter.
        if (auto* agent = GetBehaviour<engine::NavAgent>())
            agent->PlaceAt(Obj().Position() + dir * -murderGun->KnockBackPower);
    }
    FlashHit();
}

void Player::Die() {
    // Keeps OnDead to one raise per death, however often this is called before the next Reset().
    if (IsDead) return;
    if (const engine::ObjectTemplate* puff = PuffFx.Get())
        engine::Spawn(PuffFx.Shared(), Obj().Position(), puff->Root().LocalRotation());
    // The collector is switched off through its own object, and Reset() switches it back on the
    // same way.
    if (Collector* c = collector.Get()) c->Obj().SetActive(false);
    // Set before the event, so a listener sees the character as dead and a Hit() or Die() made
    // from inside it returns at once.
    IsDead = true;
    OnDead.Raise(this);
    // Comes after the event, so listeners are called before this step switches the character's
    // object off.
    Obj().SetActive(false);
}

void Player::Heal(float amount) {
    // The popup shows the amount offered, not the amount gained: healing 25 at 90 of 100 stores
    // 100 and still shows +25.
    SetHealth(CurrentHealth + amount);
    ShowPopup(amount);
}

void Player::ShowPopup(float value) {
    if (!DamagePopupPrefab) return;
    // Uses the template's own rotation, so the number keeps the tilt it was built with whichever
    // way the character faces.
    const engine::Quat rotation = DamagePopupPrefab.Get()->Root().LocalRotation();
    if (DamagePopup* popup = engine::Spawn(DamagePopupPrefab, Obj().Position() + kPopupOffset, rotation))
        popup->Show(value, false, false);
}

void Player::FlashHit() {
    Skins::PlayerSkin* skin = skinController ? skinController->Skin.Get() : nullptr;
    if (!skin || !skin->BodyMaterial()) return;
    const std::shared_ptr<Skins::SkinMaterial>& material = skin->BodyMaterial();
    auto* tweens = engine::Engine::Current().FindModule<engine::TweenManager>();
    // Ends a fade still running on this material. Otherwise a second hit within the 0.3 seconds
    // would leave two fades writing the same colour.
    if (tweens) tweens->Kill(static_cast<const engine::TweenTarget*>(material.get()));
    material->SetColor(Skins::PlayerSkin::kHitFlashProperty, kHitFlashColor);
    if (tweens) {
        std::shared_ptr<engine::TweenTarget> target = material;
        tweens
            ->TweenColor(target, Skins::PlayerSkin::kHitFlashProperty, engine::Color{1.0f, 1.0f, 1.0f, 0.0f},
                         kHitFlashSeconds)
            .SetEase(engine::Ease::OutCubic);
    }
}

// --- money and tokens ---

void Player::SetMoneyAmount(int32_t amount) {
    // Takes the new total, not a change: to add 20 to 50, callers pass 70. The event is raised
    // even when the total stays the same.
    Money = amount;
    OnMoneyAmountChanged.Raise(this, amount);
}

void Player::SetTokensAmount(int32_t amount) {
    Tokens = amount;
    OnTokensAmountChanged.Raise(this);
}

// --- gun, promotion, skin ---

void Player::PickupGun(const PlayerGunDefinition* playerGunDefinition) {
    // The old gun goes before the new definition is checked, so a failed pickup leaves the
    // character with no gun.
    if (Gun* held = ActiveGun.Get()) engine::Destroy(&held->Obj());
    ActiveGun = nullptr;
    if (!playerGunDefinition || !playerGunDefinition->GunPrefab) {
        engine::Log::Error("Player '" + Obj().Name() + "': " +
                           (playerGunDefinition ? "gun '" + playerGunDefinition->id + "' has no GunPrefab"
                                                : std::string("no gun definition to take up")));
        return;
    }
    engine::SceneObject* made = engine::MakeCopy(*playerGunDefinition->GunPrefab.Get(), &Obj());
    Gun* gun = made->GetBehaviour<Gun>();
    if (!gun) {
        engine::Log::Error("Player '" + Obj().Name() + "': the template of gun '" + playerGunDefinition->id +
                           "' holds no Gun on its root");
        // Without a Gun on its root the copy is of no use, and nothing else here would remove it.
        engine::Destroy(made);
        return;
    }
    ActiveGun = gun;
    if (gun->BulletPrefab)
        engine::Engine::Current().ReservePool(gun->BulletPrefab.Shared(), kBulletsReserved);
    gun->Id = playerGunDefinition->id;
    gun->FriendlyName = playerGunDefinition->friendlyName;
    gun->OwnerPlayer = this;
    GunSpeedMul = gun->PlayerSpeedMul;
    // Applies only to characters driven by a behaviour tree: the distance it fights at must fit
    // the range of the gun just taken up.
    if (auto* tree = GetBehaviour<engine::BehaviourTree>())
        KeepFightDistanceInReach(*tree, gun->ShootDistance);
    lookDirection = Obj().Forward();
    // Starts the aim point straight ahead at the gun's full range: from the origin facing +z with
    // a range of 8, that is (0, 0, 8).
    LookAtPosition = Obj().Position() + lookDirection * gun->ShootDistance;
}

void Player::Promote() {
    // Removes the previous label first, so repeated promotions do not stack them.
    if (PromoteFx* old = promoFXCache.Get()) engine::Destroy(&old->Obj());
    promoFXCache = nullptr;
    PromoteFx* fx = engine::MakeCopy(PromoFX, &Obj());
    if (!fx) return;
    promoFXCache = fx;
    // Reads the gun held at this moment, so the new gun must be taken up before Promote() for the
    // label to name it.
    if (const Gun* gun = ActiveGun.Get()) fx->SetWeapon(gun->FriendlyName);
}

void Player::SetSkin(const Skins::PlayerSkinDefinition* skin) {
    if (Skins::PlayerSkinController* c = skinController.Get()) c->SetSkin(skin);
}

// --- match ---

void Player::Activate() {
    ShowCrosshair(true);
    isActive = true;
    OnActivate.Raise(this);
    // Cleared before refilling, so a second activation adds no duplicates. The list is a snapshot:
    // a character created later is missing until the next Activate(). OnActivate listeners run
    // before it is rebuilt.
    enemies.clear();
    for (Player* other : engine::FindAll<Player>())
        if (other != this) enemies.emplace_back(other);
}

void Player::OnGameOver() {
    gameOver = true;
    // The result screen opens over the characters; a promotion label left standing runs into its texts.
    if (PromoteFx* fx = promoFXCache.Get()) engine::Destroy(&fx->Obj());
    promoFXCache = nullptr;
    if (Skins::PlayerSkin* skin = skinController ? skinController->Skin.Get() : nullptr) skin->PlayeIdle();
    ShowCrosshair(false);
}

void Player::OnReviveGame() {
    // Lifts the game-over state and shows the crosshair again; health, death and position are left
    // to the respawn methods.
    gameOver = false;
    ShowCrosshair(true);
}

void Player::Dance() {
    if (Skins::PlayerSkin* skin = skinController ? skinController->Skin.Get() : nullptr) skin->PlayDance();
    // The hands leave the gun for the dance, so the gun is put out of sight.
    if (Gun* gun = ActiveGun.Get())
        if (auto* mesh = gun->Obj().FindBelow<engine::MeshRenderer>()) mesh->SetEnabled(false);
}

void Player::OnLeaderPositionChanged(int32_t /*position*/) {}

void Player::OnLeaderPositionChanged(bool isLeader) {
    if (Skins::PlayerSkin* skin = skinController ? skinController->Skin.Get() : nullptr)
        skin->SetCrownActive(isLeader);
}

void Player::OnShootAction(Gun* gun, Player* enemy) {
    OnShoot.Raise(this, gun, enemy);
}

void Player::DamageDelivered(Player* enemy) {
    if (::Crosshair* crosshair = Crosshair.Get()) crosshair->Blink();
    OnDamageDelivered.Raise(enemy);
}

void Player::_OnMakeKill(Player* killedEnemy, Gun* gun) {
    OnMakeKill.Raise(this, gun, killedEnemy);
}

// --- respawn ---

void Player::Respawn(engine::Vec3 position) {
    // Set first, so the teleport does not show up as ground speed in the next frame.
    prevPosition = position;
    // The move comes before Reset() switches the object on, so the character reappears at the new
    // place and not where it died.
    Obj().JumpTo(position);
    Reset();
    PlaySpawnFX();
}

// Moves a character without calling Reset(), so health, death state and scale stay as they were;
// Respawn() is the one that restores them.
void Player::RespawnAt(engine::Vec3 position) {
    PlaySpawnFX();
    if (UserControlled()) {
        Obj().JumpTo(position);
    } else if (auto* agent = GetBehaviour<engine::NavAgent>()) {
        // A bot is placed through its navigation agent to keep the agent and the object together;
        // if the agent refuses the position, the object is moved directly.
        if (!agent->PlaceAt(position)) Obj().JumpTo(position);
    } else {
        Obj().JumpTo(position);
    }
}

void Player::Reset() {
    if (PromoteFx* fx = promoFXCache.Get()) engine::Destroy(&fx->Obj());
    promoFXCache = nullptr;
    // This and the next two steps reverse what Die() did: collector on, object on, dead flag
    // cleared.
    if (Collector* c = collector.Get()) c->Obj().SetActive(true);
    Obj().SetActive(true);
    IsDead = false;
    // Must follow the IsDead reset in meaning, not in order: it refills health and the bar, while
    // the flag is what lets Hit() work again.
    SetHealth(Health);
    Obj().SetLocalScale(startScale);
    if (Skins::PlayerSkin* skin = skinController ? skinController->Skin.Get() : nullptr) skin->Reset();
    lookDirection = Obj().Forward();
    StopAllRoutines();
}

void Player::PlaySpawnFX() {
    if (RespawnFX) engine::Spawn(RespawnFX.Shared(), &Obj());
}
