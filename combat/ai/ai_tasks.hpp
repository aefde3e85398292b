#pragma once
// The game's tasks for the bots' trees, by the names the graphs use:
//   CanShootPlayer       targetObject (object)             the target still is a living character
//   HasLowHealth         healthThreshold (float)           this bot's health share is below it
//   NeedPickCollectible  targetCollectible (object),       the pickup is worth walking to (health
//                        healthThreshold (float)           packs only for a wounded bot)
//   HasLineOfSight       target, eyeHeight                 no cover between the bot and the target
//   FlankTarget          target, min/maxDistance, arc, …   walk round the target to a side with a view
//   PickNearestPickup    list, result, kind, maxDistance   the nearest untaken pickup of one kind
#include "platform/ai/bt_task_registry.hpp"

namespace engine {
class AssetKindRegistry;
}

// Adds (or replaces) the tasks; safe to call more than once.
void RegisterAiTasks(engine::TaskRegistry& registry);

// Lets content hold the bots' graphs ({"kind": "BehaviourTreeAsset"}), checked against the engine's
// movement tasks, the ones above and the global lists AiVariablesHelper publishes.
void RegisterBotTreeKind(engine::AssetKindRegistry& kinds);
