#pragma once
// Command-line options of a game run, parsed with clear errors for anything unknown or malformed.
#include <cstdint>
#include <optional>
#include <string>

#include "app/tools.hpp"

namespace app {

struct GameOptions {
    bool headless = false;
    int frames = -1;  // -1: until the game quits
    uint64_t seed = 1;
    std::string contentDir;  // empty: found next to the executable or above the working folder
    std::string screenshot;  // non-empty: render the game after `frames` frames to this PNG and exit
    int width = 540, height = 960;
    std::string dataDir;     // empty: the platform's persistent data folder
    std::string eventsPath;  // empty: no flow record; "-": standard output
    bool autoplay = false;   // the autopilot plays
    int levels = 3;          // with autoplay headless: matches to decide before exiting
    bool levelsGiven = false;
    std::string recordPath;  // non-empty: write a replay of the run there
    bool noReplay = false;   // --no-replay: not even the replay a failed run keeps
    // Headless autoplay: keep a replay when a match stays undecided or the run dies.
    bool replayOnFailure = false;
    bool mute = false;        // silent for this run; the sound preference is left as it is
    bool verbose = false;     // debug lines are printed too
    bool humanPilot = false;  // --pilot human: the autopilot sees only what the screen shows
};

// The options, or nullopt with `error` saying which argument is wrong and why.
std::optional<GameOptions> ParseGameOptions(const Args& args, std::string& error);

}  // namespace app
