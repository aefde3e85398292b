#pragma once
// The game's static start-up hooks, run by Engine::Boot before the first scene loads, in this order:
// the statics of the scene singletons (and of the game modes) are cleared; the ads wrapper resets; the
// analytics singleton is made with its record loaded, which reports a first launch; then, when a
// configuration server is set, the remote configuration is fetched, blocking until it has its outcome.
// The SDK services must exist before Boot for the last three to do anything.
#include "platform/scene/engine.hpp"

void RegisterGameStartup(engine::Engine& engine);
