#include "core/game_types.hpp"

#include "combat/control/user_player_controller.hpp"
#include "combat/guns/gun.hpp"
#include "combat/pickups/collectible.hpp"
#include "combat/pickups/collector.hpp"
#include "combat/pickups/health_collectible.hpp"
#include "combat/pickups/money_collectible.hpp"
#include "combat/pickups/power_up.hpp"
#include "combat/pickups/token_collectible.hpp"
#include "combat/player.hpp"
#include "combat/popups/damage_popup.hpp"
#include "combat/popups/popup.hpp"
#include "combat/popups/promote_fx.hpp"
#include "combat/skins/player_skin.hpp"
#include "combat/skins/player_skin_controller.hpp"
#include "platform/reflect/type_info.hpp"

void RegisterGameTypes() {
    // The game's behaviours are added here as each subsystem lands.
    engine::TypeRegistry::Add(Player::StaticType());
    engine::TypeRegistry::Add(Gun::StaticType());
    engine::TypeRegistry::Add(UserPlayerController::StaticType());
    engine::TypeRegistry::Add(Skins::PlayerSkinController::StaticType());
    engine::TypeRegistry::Add(Skins::PlayerSkin::StaticType());
    engine::TypeRegistry::Add(Popup::StaticType());
    engine::TypeRegistry::Add(DamagePopup::StaticType());
    engine::TypeRegistry::Add(PromoteFx::StaticType());
    engine::TypeRegistry::Add(Collectible::StaticType());
    engine::TypeRegistry::Add(MoneyCollectible::StaticType());
    engine::TypeRegistry::Add(HealthCollectible::StaticType());
    engine::TypeRegistry::Add(TokenCollectible::StaticType());
    engine::TypeRegistry::Add(Collector::StaticType());
    engine::TypeRegistry::Add(PowerUp::StaticType());
}
