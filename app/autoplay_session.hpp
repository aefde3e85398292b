#pragma once
// A game run played by the autopilot, headless on the simulated clock: the session with the ledger
// listening to its record, the boot, the autopilot, and the loop until the wanted matches are decided.
// Shared by `arena --headless --autoplay` and `arena sim`.
#include <functional>
#include <string>
#include <string_view>

#include "app/game_options.hpp"

class MatchLedger;

namespace app {

class GameSession;

struct AutoplayRun {
    bool started = false;  // false: the session could not be made (the reason was printed)
    bool finished = false;
    bool stopped = false;
    std::string error;  // the safety limit's message
    double simSeconds = 0.0;
    std::string replayPath;  // the replay written: --record's, or the one kept because the run failed
};

// Where a run that records only in case it fails keeps its replay: the temporary folder, named by the
// process id, so whoever started the process can find it when the process dies.
std::string FailureReplayPath();
std::string FailureReplayPathFor(int pid);

// Plays options.levels matches, recording a replay to options.recordPath or, with
// options.replayOnFailure, to FailureReplayPath(), kept only when the run fails or dies. `atEnd` runs after
// the application quit, while the session (and its events file) still exists, unless the safety limit ended
// the run. `alsoHear` hears every line of the record after the ledger.
AutoplayRun PlayAutoplay(const GameOptions& options, MatchLedger& ledger, const std::function<bool()>& stop,
                         const std::function<void(GameSession&, double simSeconds)>& atEnd = {},
                         const std::function<void(std::string_view line)>& alsoHear = {});

}  // namespace app
