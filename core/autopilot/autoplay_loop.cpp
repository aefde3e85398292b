#include "core/autopilot/autoplay_loop.hpp"

#include <cstdio>

#include "core/autopilot/match_ledger.hpp"
#include "platform/scene/engine.hpp"

AutoplayOutcome RunAutoplay(engine::Engine& engine, const MatchLedger& ledger, const AutoplayLimits& limits) {
    AutoplayOutcome outcome;
    int decided = ledger.Decided();
    double since = engine.TimeData().time;
    while (ledger.Decided() < limits.matches) {
        if (limits.stopRequested && limits.stopRequested()) {
            outcome.stopped = true;
            return outcome;
        }
        engine.Tick();
        const double now = engine.TimeData().time;
        if (ledger.Decided() != decided) {
            decided = ledger.Decided();
            since = now;
        } else if (now - since > limits.maxSecondsPerMatch) {
            char buf[200];
            std::snprintf(buf, sizeof buf,
                          "match %d (level %d) was not decided within %.0f simulated seconds (at %.1f s)",
                          decided + 1, ledger.CurrentLevel() + 1, limits.maxSecondsPerMatch, now);
            outcome.error = buf;
            return outcome;
        }
    }
    outcome.finished = true;
    return outcome;
}
