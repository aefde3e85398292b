#pragma once
// The game's conditional tasks for the bots' trees, by the names the graphs use:
//   CanShootPlayer       targetObject (object)             the target still is a living character
//   HasLowHealth         healthThreshold (float)           this bot's health share is below it
//   NeedPickCollectible  targetCollectible (object),       the pickup is worth walking to (health
//                        healthThreshold (float)           packs only for a wounded bot)
#include "platform/ai/bt_task_registry.hpp"

namespace engine {
class AssetKindRegistry;
}

// Adds (or replaces) the three tasks; safe to call more than once.
void RegisterAiTasks(engine::TaskRegistry& registry);

// Lets content hold the bots' graphs ({"kind": "BehaviourTreeAsset"}), checked against the engine's
// movement tasks, the three above and the global lists AiVariablesHelper publishes.
void RegisterBotTreeKind(engine::AssetKindRegistry& kinds);
