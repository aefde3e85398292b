/*
 * Plays one autopilot run from start to end: it picks a replay path, creates the session on a
 * simulated clock, boots it, lets RunAutoplay drive the engine until there is an outcome, then
 * quits and decides whether the replay stays on disk. The ledger ties the halves together, since
 * the session's record lines feed it and the loop is handed the same ledger. An empty replay path
 * means no recording, and each later replay step tests for that.
 */
#include "app/autoplay_session.hpp"

#include <unistd.h>

#include <filesystem>

#include "app/build_identity.hpp"
#include "app/game_session.hpp"
#include "app/replay_recorder.hpp"
#include "app/replay_session.hpp"
#include "core/autopilot/autopilot.hpp"
#include "core/autopilot/autoplay_loop.hpp"
#include "core/autopilot/match_ledger.hpp"

namespace app {

namespace {
// Ten minutes of game time is far beyond any authored level; past it the level cannot be finished.
constexpr double kMaxSecondsPerMatch = 600.0;
}  // namespace

std::string FailureReplayPathFor(int pid) {
    return (std::filesystem::temp_directory_path() / ("arena-replay-" + std::to_string(pid) + ".arenareplay"))
        .string();
}

std::string FailureReplayPath() {
    return FailureReplayPathFor(static_cast<int>(::getpid()));
}

AutoplayRun PlayAutoplay(const GameOptions& options, MatchLedger& ledger, const std::function<bool()>& stop,
                         const std::function<void(GameSession&, double)>& atEnd,
                         const std::function<void(std::string_view)>& alsoHear) {
    AutoplayRun run;
    // The header reads the data folder before the game touches it.
    std::string replayPath = !options.recordPath.empty() ? options.recordPath
                             : options.replayOnFailure   ? FailureReplayPath()
                                                         : std::string();
    // One start time goes to both the replay header and the simulated clock, so the two agree on
    // when the run began.
    const auto clockStart = ClockStartNow();
    ReplayHeader header;
    if (!replayPath.empty()) header = MakeReplayHeader(options, clockStart);
    auto session =
        GameSession::Create(options, {}, std::make_unique<engine::SimulatedClock>(1.0 / 60.0, clockStart),
                            [&ledger, &alsoHear](std::string_view line) {
                                ledger.Feed(line);
                                if (alsoHear) alsoHear(line);
                            });
    if (!session) return run;
    ReplayRecorder recorder;
    if (!replayPath.empty()) {
        // Hashed only now because Create settles which folder is used when --content was not
        // given.
        header.content = ContentHash(session->ContentRoot());
        std::string error;
        if (!recorder.Open(replayPath, header, error)) {
            // A replay asked for is worth stopping for; the one kept only in case of failure is not.
            std::fprintf(stderr, "arena: %s%s\n", options.recordPath.empty() ? "warning: " : "",
                         error.c_str());
            if (!options.recordPath.empty()) return run;
            // From here on the run counts as one without a replay, so nothing is attached, closed
            // or removed.
            replayPath.clear();
        }
    }
    run.started = true;
    engine::Engine& engine = session->GetEngine();
    // Attached before Boot and the focus event, so the recorder is in place for both.
    if (!replayPath.empty()) recorder.Attach(engine);
    session->Boot();
    engine.SendFocusChanged(true);
    Autopilot::Settings settings;
    settings.seed = options.seed;
    settings.human = options.humanPilot;
    Autopilot pilot(engine, settings);

    AutoplayLimits limits;
    limits.matches = options.levels;
    limits.maxSecondsPerMatch = kMaxSecondsPerMatch;
    limits.stopRequested = stop;
    AutoplayOutcome outcome = RunAutoplay(engine, ledger, limits);
    engine.SendQuit();
    run.finished = outcome.finished;
    run.stopped = outcome.stopped;
    run.error = outcome.error;
    run.simSeconds = engine.TimeData().gameTime;
    if (!replayPath.empty()) {
        recorder.Close(outcome.finished ? "finished" : outcome.stopped ? "stopped" : "undecided");
        // Without --record, a finished run and a stopped one both leave an empty error, so their
        // replay is deleted; a run with an error keeps it and reports the path.
        if (!outcome.error.empty() || !options.recordPath.empty())
            run.replayPath = replayPath;
        else
            std::filesystem::remove(replayPath);
    }
    if (atEnd && outcome.error.empty()) atEnd(*session, run.simSeconds);
    return run;
}

}  // namespace app
