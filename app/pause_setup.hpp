#pragma once
// Puts the pause button and panel into a run that a person sees, with the player's settings.
#include <functional>

#include "app/game_session.hpp"

class MatchPause;

namespace app {

// The pause, holding the settings from preferences.json. With `keepPreferences` (the window build) every
// change is written back to the file; otherwise nothing is written. Null after printing why.
MatchPause* SetUpPause(GameSession& session, const GameOptions& options, bool keepPreferences,
                       std::function<void()> quit);

}  // namespace app
