#pragma once
// The headless autoplay: ticks a booted game on its fixed step, as fast as the machine goes, until the
// ledger has counted the wanted number of decided matches. A match that stays undecided for too long in
// game time (a level nobody can finish, a screen the autopilot cannot press) ends the run with an error
// naming the level and the time, instead of running for ever.
#include <functional>
#include <string>

namespace engine {
class Engine;
}
class MatchLedger;

struct AutoplayLimits {
    int matches = 3;
    // Game seconds one match may take, from the last decision (or the start) to its own.
    double maxSecondsPerMatch = 600.0;
    // Asked before every frame; true stops the run early (an interrupt).
    std::function<bool()> stopRequested;
};

struct AutoplayOutcome {
    bool finished = false;  // the wanted matches were decided
    bool stopped = false;   // stopRequested said so
    std::string error;      // set when the safety limit was reached
};

AutoplayOutcome RunAutoplay(engine::Engine& engine, const MatchLedger& ledger, const AutoplayLimits& limits);
