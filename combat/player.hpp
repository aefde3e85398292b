#pragma once
// The one character class of the game: the user's character and every bot are a Player, told apart only
// by the controller on the same object (a character controller for the user, a navigation agent for a
// bot). It holds the character's state in a match: health, damage, healing and death, respawn,
// activation, money and tokens, the held gun, promotion, the skin, and the reactions to game over and
// revive; the match rules follow every character through its events.
//
// A lethal hit raises the victim's OnDead before the killer's OnMakeKill.
#include <cstdint>
#include <vector>

#include "combat/guns/gun.hpp"
#include "combat/pickups/collector.hpp"
#include "combat/popups/damage_popup.hpp"
#include "combat/popups/promote_fx.hpp"
#include "combat/skins/player_skin_controller.hpp"
#include "platform/core/event.hpp"
#include "platform/physics/character_controller.hpp"
#include "platform/reflect/layer_mask.hpp"
#include "platform/scene/behaviour.hpp"
#include "platform/scene/object_template.hpp"
#include "platform/ui/text.hpp"
#include "progress/items/player_gun_definition.hpp"
#include "progress/items/player_skin_definition.hpp"
#include "ui/hud/crosshair.hpp"
#include "ui/hud/health_bar.hpp"
#include "ui/hud/reload_bar.hpp"

class Bullet;

class Player : public engine::Behaviour {
    ARENA_BEHAVIOUR(Player, engine::Behaviour)
public:
    static void Reflect(engine::TypeBuilder<Player>& t);

    // The hit flash: the skin's "_Color2" jumps to this and fades to clear over kHitFlashSeconds.
    static constexpr engine::Color kHitFlashColor{1.0f, 1.0f, 1.0f, 0.75f};
    static constexpr float kHitFlashSeconds = 0.3f;
    // Popups appear this far above the character's position.
    static constexpr engine::Vec3 kPopupOffset{0.0f, 1.0f, 0.0f};
    // Damage numbers kept ready per kind of number: a character under fire from a whole crowd shows this
    // many at once, and reserving them as the character is made keeps the fight from building them.
    static constexpr size_t kPopupsReserved = 32;
    // Bullets kept ready per kind of bullet when a gun is taken up: about what a dozen characters keep
    // in the air at once. The most out at once creeps up through a match, and each new high would
    // otherwise build a bullet mid-fight.
    static constexpr size_t kBulletsReserved = 96;

    engine::Event<Player*> OnTokensAmountChanged;
    engine::Event<Player*> OnActivate;
    engine::Event<Player*, int32_t> OnMoneyAmountChanged;
    engine::Event<Player*> OnDead;
    // (shooter, gun, target)
    engine::Event<Player*, Gun*, Player*> OnShoot;
    // (killer, gun, victim)
    engine::Event<Player*, Gun*, Player*> OnMakeKill;
    // The damaged enemy, not the shooter.
    engine::Event<Player*> OnDamageDelivered;

    int32_t Money = 0;
    int32_t Tokens = 0;
    engine::AssetRef<Skins::PlayerSkinDefinition> DefaultSkin;
    engine::AssetRef<PlayerGunDefinition> DefaultGun;
    // Optional: the held gun's magazine count.
    engine::Ref<engine::Text> MagazineAmount;
    float Speed = 1.0f;
    float Health = 100.0f;
    float CurrentHealth = 0.0f;
    engine::Ref<engine::SceneObject> ProjectorContainer;
    engine::TemplateRef<DamagePopup> DamagePopupPrefab;
    engine::TemplateRef<PromoteFx> PromoFX;
    engine::AssetRef<engine::ObjectTemplate> RespawnFX;
    // Each optional.
    engine::Ref<::HealthBar> HealthBar;
    engine::Ref<::ReloadBar> ReloadBar;
    engine::Ref<::Crosshair> Crosshair;
    engine::LayerMask RayObstacleMask;
    float PushPower = 2.0f;
    float LookSpeed = 0.0f;
    engine::AssetRef<engine::ObjectTemplate> PuffFx;
    bool IsDead = false;
    engine::Vec3 WalkDirection;
    engine::Ref<Gun> ActiveGun;
    engine::Ref<Player> TargetEnemy;
    engine::Vec3 LookAtPosition;
    engine::Vec3 AimOffset{0.0f, 1.0f, 0.0f};
    float GunSpeedMul = 0.0f;
    engine::AssetRef<engine::ObjectTemplate> HitFx;

    // --- derived values ---
    bool UserControlled() const { return static_cast<bool>(characterController); }
    float GetHealthPercentage() const { return CurrentHealth / Health; }
    bool CanHeal() const { return CurrentHealth < Health; }
    std::string GetSkinID() const;
    // The held gun's key, or the default gun's while none is held.
    std::string GetGunID() const;
    bool IsActive() const { return isActive; }
    bool IsGameOver() const { return gameOver; }
    const std::vector<engine::Ref<Player>>& Enemies() const { return enemies; }
    Collector* GetCollector() const { return collector.Get(); }
    Skins::PlayerSkinController* SkinController() const { return skinController.Get(); }
    PromoteFx* PromotionEffect() const { return promoFXCache.Get(); }

    // --- operations ---
    void Hit(float damage, Gun* murderGun, Bullet* bullet, engine::Vec3 dir);
    void Die();
    void Heal(float amount);
    void SetHealth(float health);
    void SetMoneyAmount(int32_t amount);
    void SetTokensAmount(int32_t amount);
    void PickupGun(const PlayerGunDefinition* playerGunDefinition);
    void Promote();
    void SetSkin(const Skins::PlayerSkinDefinition* skin);
    void Activate();
    void Respawn(engine::Vec3 position);
    void RespawnAt(engine::Vec3 position);
    void Reset();
    void PlaySpawnFX();
    void OnGameOver();
    void OnReviveGame();
    void Dance();
    void OnLeaderPositionChanged(int32_t position);
    void OnLeaderPositionChanged(bool isLeader);
    void OnShootAction(Gun* gun, Player* enemy);
    void DamageDelivered(Player* enemy);
    void _OnMakeKill(Player* killedEnemy, Gun* gun);

    // Movement and targeting (combat/movement.cpp).
    // The nearest opponent within maxDistance of the barrel and in its line of sight, or none.
    Player* GetNearestEnemy(float maxDistance) const;
    // The nearest opponent from the barrel, with no range and no line-of-sight test, or none.
    Player* GetNearestEnemyOnStage() const;
    engine::Vec3 LookDirection() const { return lookDirection; }
    float AnimationSpeed() const { return animationSpeed; }

    void OnCreate() override;
    void OnFirstFrame() override;
    void OnFrame() override;
    void OnWalkerHit(const engine::WalkerHit& hit) override;

private:
    void ShowPopup(float value);
    void ShowCrosshair(bool shown);
    void FlashHit();
    void IdleStep(Gun& gun);

    std::vector<engine::Ref<Player>> enemies;
    engine::Vec3 lookDirection;
    engine::Vec3 startScale;
    engine::Ref<Collector> collector;
    engine::Ref<engine::CharacterController> characterController;
    engine::Vec3 prevPosition;
    engine::Vec3 deltaPosition;
    float animationSpeed = 0.0f;
    engine::Ref<Skins::PlayerSkinController> skinController;
    bool gameOver = false;
    engine::Ref<PromoteFx> promoFXCache;
    bool isActive = false;
};
