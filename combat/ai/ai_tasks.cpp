/*
 * Fills a task registry with the engine's movement tasks and the game's own, declares the global
 * lists the graphs may use, and hands it to the behaviour tree asset kind.
 */
#include "combat/ai/ai_tasks.hpp"

#include <memory>

#include "combat/ai/ai_variables_helper.hpp"
#include "combat/ai/can_shoot_player.hpp"
#include "combat/ai/flank_target.hpp"
#include "combat/ai/has_line_of_sight.hpp"
#include "combat/ai/has_low_health.hpp"
#include "combat/ai/need_pick_collectible.hpp"
#include "combat/ai/pick_nearest_pickup.hpp"
#include "platform/ai/bt_asset_kind.hpp"
#include "platform/ai/bt_movement_tasks.hpp"

void RegisterAiTasks(engine::TaskRegistry& registry) {
    // A name already present keeps its task, so a repeated call changes nothing and an earlier
    // registration wins.
    if (!registry.Has("CanShootPlayer")) registry.Register<CanShootPlayer>("CanShootPlayer");
    if (!registry.Has("HasLowHealth")) registry.Register<HasLowHealth>("HasLowHealth");
    if (!registry.Has("NeedPickCollectible")) registry.Register<NeedPickCollectible>("NeedPickCollectible");
    if (!registry.Has("HasLineOfSight")) registry.Register<HasLineOfSight>("HasLineOfSight");
    if (!registry.Has("FlankTarget")) registry.Register<FlankTarget>("FlankTarget");
    if (!registry.Has("PickNearestPickup")) registry.Register<PickNearestPickup>("PickNearestPickup");
}

void RegisterBotTreeKind(engine::AssetKindRegistry& kinds) {
    auto tasks = std::make_shared<engine::TaskRegistry>();
    engine::RegisterMovementTasks(*tasks);
    RegisterAiTasks(*tasks);
    // Uses the helper's own constants and list type, so graphs are checked against the very
    // variables it fills at run time.
    tasks->DeclareGlobal(AiVariablesHelper::kAllPlayers, engine::BtType::ObjectList);
    tasks->DeclareGlobal(AiVariablesHelper::kAllCollectibles, engine::BtType::ObjectList);
    // Gives up this function's share of the registry, so everything must be registered before this
    // call.
    engine::RegisterBehaviourTreeKind(kinds, std::move(tasks));
}
