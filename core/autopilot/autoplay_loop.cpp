/*
 * Ticks the engine until the ledger reaches the wanted count, a stop is requested or one match
 * takes too long. Progress is read only from the ledger: a change in its count restarts the clock
 * for the next match. On a timeout, the survivors' positions and health are appended to the error.
 */
#include "core/autopilot/autoplay_loop.hpp"

#include <cstdio>

#include "combat/player.hpp"
#include "core/autopilot/match_ledger.hpp"
#include "core/base_game_mode.hpp"
#include "platform/scene/engine.hpp"

namespace {

// Who is still standing and where, so that a match nobody finishes can be looked into.
std::string Standing() {
    std::string out;
    BaseGameMode* mode = engine::FindFirst<BaseGameMode>();
    if (!mode) return "; no game mode";
    const auto& players = mode->Players();
    for (size_t i = 0; i < players.size(); ++i) {
        const Player* p = players[i].Get();
        if (!p || p->IsDead) continue;
        const engine::Vec3 at = p->Obj().Position();
        char buf[120];
        std::snprintf(buf, sizeof buf, "%s #%zu at (%.1f, %.1f) health %.0f/%.0f",
                      p->UserControlled() ? "user" : "bot", i, at.x, at.z, p->CurrentHealth, p->Health);
        // The first survivor brings the heading, later ones a comma; with none left the text stays
        // empty.
        out += out.empty() ? "; still standing: " : ", ";
        out += buf;
    }
    return out;
}

}  // namespace

AutoplayOutcome RunAutoplay(engine::Engine& engine, const MatchLedger& ledger, const AutoplayLimits& limits) {
    AutoplayOutcome outcome;
    // Matches decided before the call count towards the limit: entering with 2 of 3 runs just one
    // more.
    int decided = ledger.Decided();
    double since = engine.TimeData().gameTime;
    while (ledger.Decided() < limits.matches) {
        if (limits.stopRequested && limits.stopRequested()) {
            outcome.stopped = true;
            return outcome;
        }
        engine.Tick();
        const double now = engine.TimeData().gameTime;
        if (ledger.Decided() != decided) {
            decided = ledger.Decided();
            // The clock restarts at the decision, so time spent on the screens between matches
            // counts towards the next one.
            since = now;
        } else if (now - since > limits.maxSecondsPerMatch) {
            char buf[200];
            std::snprintf(buf, sizeof buf,
                          "match %d (level %d) was not decided within %.0f simulated seconds (at %.1f s)",
                          decided + 1, ledger.CurrentLevel() + 1, limits.maxSecondsPerMatch, now);
            outcome.error = buf + Standing();
            return outcome;
        }
    }
    outcome.finished = true;
    return outcome;
}
