/*
 * Hooks the game's services into the engine's start-up, one stage constant per hook. The stages
 * depend on each other: statics are cleared before the analytics singleton is made, and the remote
 * configuration asks that singleton whether this is a first launch. Registration itself runs none
 * of this work, so it has to happen before the engine boots.
 */
#include "services/game_startup.hpp"

#include "core/base_game_mode.hpp"
#include "core/camera/camera_manager.hpp"
#include "core/game_controller.hpp"
#include "core/level_loader.hpp"
#include "core/slow_motion_controller.hpp"
#include "platform/sdk/sdk_services.hpp"
#include "progress/save/save_manager.hpp"
#include "services/ads/rewarded.hpp"
#include "services/analytics/analytics.hpp"
#include "services/core/core_controller.hpp"
#include "services/remote_config/json_utils.hpp"
#include "services/remote_config/remote_config_hooks.hpp"
#include "ui/announcer.hpp"
#include "ui/kit/tessal_manager.hpp"

namespace {

// Covers the statics of earlier loads in the same process. A new singleton with static state needs
// its own line here, above the game mode's.
void ClearGameStatics() {
    SaveManager::Init();
    Analytics::Init();
    CoreController::Init();
    GameController::Init();
    LevelLoader::Init();
    KelvaneTessal::Core::TessalManager::Init();
    Announcer::Init();
    CameraManager::Init();
    SlowMotionController::Init();
    // BaseGameMode::Init comes last.
    BaseGameMode::Init();
}

void FetchRemoteConfiguration() {
    engine::SdkServices* services = engine::SdkServices::Current();
    // An empty base address means no server is configured, so the game goes on without a fetch.
    if (!services || services->RemoteConfigSettingsUsed().baseAddress.empty()) return;
    engine::RemoteConfigComponent& component = services->InstallRemoteConfig(
        MakeFetcherRemoteConfigHooks(JSONUtils(services->RemoteValues(), services->Log())));
    // The server keeps a separate configuration for an installation's very first launch.
    bool first = Analytics::Instance().LaunchedFirstTimeThisRun();
    // The flag is true only in the run that reported the first launch; later runs find the launch
    // already recorded and ask for the everyday configuration.
    component.FetchConfiguration(first ? engine::RemoteConfigKind::FirstLaunch
                                       : engine::RemoteConfigKind::EveryLaunch);
}

}  // namespace

void RegisterGameStartup(engine::Engine& engine) {
    engine.AddStartupHook(engine::kStartupStaticInit, "game statics", ClearGameStatics);
    engine.AddStartupHook(engine::kStartupAds, "Rewarded.Reset", Rewarded::Reset);
    engine.AddStartupHook(engine::kStartupAnalytics, "Analytics", Analytics::LoadOnStartup);
    engine.AddStartupHook(engine::kStartupRemoteConfig, "remote configuration", FetchRemoteConfiguration);
}
