#pragma once
// The game's conditional tasks for the bots' trees, by the names the graphs use:
//   CanShootPlayer       targetObject (object)             the target still is a living character
//   HasLowHealth         healthThreshold (float)           this bot's health share is below it
//   NeedPickCollectible  targetCollectible (object),       the pickup is worth walking to (health
//                        healthThreshold (float)           packs only for a wounded bot)
#include "platform/ai/bt_task_registry.hpp"

// Adds (or replaces) the three tasks; safe to call more than once.
void RegisterAiTasks(engine::TaskRegistry& registry);
