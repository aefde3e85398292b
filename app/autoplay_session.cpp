#include "app/autoplay_session.hpp"

#include "app/game_session.hpp"
#include "core/autopilot/autopilot.hpp"
#include "core/autopilot/autoplay_loop.hpp"
#include "core/autopilot/match_ledger.hpp"

namespace app {

namespace {
// Ten minutes of game time is far beyond any authored level; past it the level cannot be finished.
constexpr double kMaxSecondsPerMatch = 600.0;
}  // namespace

AutoplayRun PlayAutoplay(const GameOptions& options, MatchLedger& ledger, const std::function<bool()>& stop,
                         const std::function<void(GameSession&, double)>& atEnd) {
    AutoplayRun run;
    auto session = GameSession::Create(options, {}, std::make_unique<engine::SimulatedClock>(),
                                       [&ledger](std::string_view line) { ledger.Feed(line); });
    if (!session) return run;
    run.started = true;
    engine::Engine& engine = session->GetEngine();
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
    if (atEnd && outcome.error.empty()) atEnd(*session, run.simSeconds);
    return run;
}

}  // namespace app
