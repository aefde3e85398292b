/*
 * Hands the game's component types to the engine's type registry, one call after another and
 * without conditions. The first part names each class through its StaticType; after the using
 * lines the rest goes through TypeOf, and the world's types are added by a function of their own.
 * Each class is listed once; the two ScreenBase entries are different classes from different
 * namespaces. A class can only be listed if its header is included, directly or through another,
 * since a forward declaration gives no StaticType to call.
 */
#include "core/game_types.hpp"

#include "combat/ai/ai_variables_helper.hpp"
#include "combat/bullets/bullet.hpp"
#include "combat/control/pass_on_pointer_event.hpp"
#include "combat/control/user_hit_feedback.hpp"
#include "combat/control/user_player_controller.hpp"
#include "combat/enemy_controller.hpp"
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
#include "combat/skins/ik_control.hpp"
#include "combat/skins/jersey_bone_breaker.hpp"
#include "combat/skins/player_skin.hpp"
#include "combat/skins/player_skin_controller.hpp"
#include "core/base_game_mode.hpp"
#include "core/button_calls.hpp"
#include "core/camera/audio_controller.hpp"
#include "core/camera/camera_manager.hpp"
#include "core/camera/disable_on_game_over.hpp"
#include "core/camera/player_camera_controller.hpp"
#include "core/game_controller.hpp"
#include "core/gun_game_game_mode.hpp"
#include "core/kill_confirmed_game_mode.hpp"
#include "core/level_loader.hpp"
#include "core/pause/match_pause.hpp"
#include "core/ranked_game_mode.hpp"
#include "core/slow_motion_controller.hpp"
#include "core/sound/game_sounds.hpp"
#include "core/stage_game_mode.hpp"
#include "platform/reflect/type_info.hpp"
#include "progress/save/save_manager.hpp"
#include "progress/shop/gun_card_details.hpp"
#include "progress/shop/gun_shop.hpp"
#include "progress/shop/gun_shop_item.hpp"
#include "services/analytics/analytics.hpp"
#include "services/core/core_controller.hpp"
#include "ui/ads/simulated_ad_screen.hpp"
#include "ui/announcer.hpp"
#include "ui/hud/crosshair.hpp"
#include "ui/hud/edge_markers.hpp"
#include "ui/hud/health_bar.hpp"
#include "ui/hud/in_game_ui.hpp"
#include "ui/hud/match_tally.hpp"
#include "ui/hud/reload_bar.hpp"
#include "ui/hud/respawn_countdown.hpp"
#include "ui/hud/rule_hint.hpp"
#include "ui/hud/staged_progress.hpp"
#include "ui/kit/demo_helper.hpp"
#include "ui/kit/loading_screen.hpp"
#include "ui/kit/multi_image_progressbar.hpp"
#include "ui/kit/safe_area.hpp"
#include "ui/kit/tessal_manager.hpp"
#include "ui/popups/hud_clearance.hpp"
#include "ui/popups/popup_fx.hpp"
#include "ui/popups/score_popup.hpp"
#include "ui/popups/ui_world_follow.hpp"
#include "ui/popups/world_to_ui.hpp"
#include "ui/screens/screen_manager.hpp"
#include "world/see_through_fade.hpp"
#include "world/spawn.hpp"
#include "world/spawn_area.hpp"
#include "world/world_types.hpp"

// Takes nothing and returns nothing: its whole effect is on the registry. A new behaviour needs a
// line here as well as its ARENA_BEHAVIOUR macro, because declaring the class does not call Add.
void RegisterGameTypes() {
    // The game's behaviours are added here as each subsystem lands.
    engine::TypeRegistry::Add(Player::StaticType());
    engine::TypeRegistry::Add(Gun::StaticType());
    engine::TypeRegistry::Add(Bullet::StaticType());
    engine::TypeRegistry::Add(UserPlayerController::StaticType());
    engine::TypeRegistry::Add(PassOnPointerEvent::StaticType());
    engine::TypeRegistry::Add(EnemyController::StaticType());
    engine::TypeRegistry::Add(AiVariablesHelper::StaticType());
    // These two classes live in namespace Skins, while IKControl and JerseyBoneBreaker, from the
    // same folder, are global and need no qualifier.
    engine::TypeRegistry::Add(Skins::PlayerSkinController::StaticType());
    engine::TypeRegistry::Add(Skins::PlayerSkin::StaticType());
    engine::TypeRegistry::Add(IKControl::StaticType());
    engine::TypeRegistry::Add(JerseyBoneBreaker::StaticType());
    engine::TypeRegistry::Add(Popup::StaticType());
    engine::TypeRegistry::Add(DamagePopup::StaticType());
    engine::TypeRegistry::Add(PromoteFx::StaticType());
    engine::TypeRegistry::Add(PopupFx::StaticType());
    engine::TypeRegistry::Add(HudClearance::StaticType());
    engine::TypeRegistry::Add(ScorePopup::StaticType());
    engine::TypeRegistry::Add(UiWorldFollow::StaticType());
    engine::TypeRegistry::Add(WorldToUi::StaticType());
    engine::TypeRegistry::Add(Collectible::StaticType());
    engine::TypeRegistry::Add(MoneyCollectible::StaticType());
    engine::TypeRegistry::Add(HealthCollectible::StaticType());
    engine::TypeRegistry::Add(TokenCollectible::StaticType());
    engine::TypeRegistry::Add(Collector::StaticType());
    engine::TypeRegistry::Add(PowerUp::StaticType());
    // GameController publishes operations such as BeginGame and OnReviveButton_Clicked by name,
    // and ButtonCalls, added further down, holds the click event that content wires to such
    // operations. The start and result screens depend on both entries.
    engine::TypeRegistry::Add(GameController::StaticType());
    engine::TypeRegistry::Add(LevelLoader::StaticType());
    // GameController and DisableOnGameOver look for the level's rules as a BaseGameMode and never
    // name one of the particular modes, which are listed right after it.
    engine::TypeRegistry::Add(BaseGameMode::StaticType());
    engine::TypeRegistry::Add(StageGameMode::StaticType());
    engine::TypeRegistry::Add(RankedGameMode::StaticType());
    engine::TypeRegistry::Add(GunGameGameMode::StaticType());
    engine::TypeRegistry::Add(KillConfirmedGameMode::StaticType());
    engine::TypeRegistry::Add(ButtonCalls::StaticType());
    // CameraManager, like DisableOnGameOver below, declares no Reflect of its own. Having no
    // fields to publish does not spare a behaviour its entry here.
    engine::TypeRegistry::Add(CameraManager::StaticType());
    engine::TypeRegistry::Add(PlayerCameraController::StaticType());
    engine::TypeRegistry::Add(SlowMotionController::StaticType());
    engine::TypeRegistry::Add(DisableOnGameOver::StaticType());
    engine::TypeRegistry::Add(AudioController::StaticType());
    engine::TypeRegistry::Add(Spawn::StaticType());
    engine::TypeRegistry::Add(SpawnArea::StaticType());
    engine::TypeRegistry::Add(GunShop::StaticType());
    engine::TypeRegistry::Add(GunShopItem::StaticType());
    // GameController reaches SaveManager and Analytics through Instance() rather than by searching
    // the scenes, yet they are registered like the others.
    engine::TypeRegistry::Add(SaveManager::StaticType());
    engine::TypeRegistry::Add(Analytics::StaticType());
    engine::TypeRegistry::Add(CoreController::StaticType());
    using namespace KelvaneTessal::Core;
    using engine::TypeOf;
    using engine::TypeRegistry;

    // UI kit
    TypeRegistry::Add(TypeOf<TessalManager>());
    // Written in full because the using directive above brings this ScreenBase into view beside
    // the global one, and the bare name would be ambiguous. The global class is added further down
    // as ::ScreenBase for the same reason; keep both qualifiers when moving these lines.
    TypeRegistry::Add(TypeOf<KelvaneTessal::Core::ScreenBase>());
    // ScreenSuccess, ScreenFail, CoinCounter and LevelProgress have no include of their own above
    // and arrive through other headers. Removing an include that looks unrelated can therefore
    // break one of these lines.
    TypeRegistry::Add(TypeOf<ScreenSuccess>());
    TypeRegistry::Add(TypeOf<ScreenFail>());
    TypeRegistry::Add(TypeOf<ScreenTutorialSlide>());
    TypeRegistry::Add(TypeOf<ScreenTutorialSwerve>());
    TypeRegistry::Add(TypeOf<ScreenTutorialSwipe>());
    TypeRegistry::Add(TypeOf<SafeArea>());
    TypeRegistry::Add(TypeOf<LoadingScreen>());
    TypeRegistry::Add(TypeOf<SimpleMessage>());
    TypeRegistry::Add(TypeOf<DemoHelper>());
    TypeRegistry::Add(TypeOf<Bumpable>());
    TypeRegistry::Add(TypeOf<CoinCounter>());
    TypeRegistry::Add(TypeOf<ProgressbarBase>());
    TypeRegistry::Add(TypeOf<MultiImageProgressbar>());
    TypeRegistry::Add(TypeOf<LevelProgress>());
    // Queued screens, announcer, HUD, the simulated ad screen
    TypeRegistry::Add(TypeOf<::ScreenBase>());
    TypeRegistry::Add(TypeOf<ScreenManager>());
    TypeRegistry::Add(TypeOf<Announcer>());
    TypeRegistry::Add(TypeOf<HealthBar>());
    TypeRegistry::Add(TypeOf<ReloadBar>());
    TypeRegistry::Add(TypeOf<Crosshair>());
    TypeRegistry::Add(TypeOf<StagedProgress>());
    TypeRegistry::Add(TypeOf<InGameUI>());
    TypeRegistry::Add(TypeOf<SimulatedAdScreen>());
    // Runs in the middle of the list, so whatever it adds comes after the screens and HUD types
    // above and before MatchPause. World classes handled there need no line here.
    RegisterWorldTypes();
    // The using lines above still apply down to the closing brace, so a name added here is looked
    // up both globally and in KelvaneTessal::Core; qualify it if both have one.
    TypeRegistry::Add(TypeOf<MatchPause>());
    TypeRegistry::Add(TypeOf<MatchTally>());
    TypeRegistry::Add(TypeOf<RespawnCountdown>());
    TypeRegistry::Add(TypeOf<RuleHint>());
    TypeRegistry::Add(TypeOf<UserHitFeedback>());
    TypeRegistry::Add(TypeOf<GameSounds>());
    TypeRegistry::Add(TypeOf<SeeThroughFade>());
    TypeRegistry::Add(TypeOf<EdgeMarkers>());
    TypeRegistry::Add(TypeOf<GunCardDetails>());
}
