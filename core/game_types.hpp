#pragma once
// Registers the game's behaviour types with the engine's type registry, so content can place them.
void RegisterGameTypes();
