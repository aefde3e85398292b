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
    std::string dataDir;     // empty: the platform's persistent data folder
    std::string eventsPath;  // empty: no flow record; "-": standard output
};

// The options, or nullopt with `error` saying which argument is wrong and why.
std::optional<GameOptions> ParseGameOptions(const Args& args, std::string& error);

}  // namespace app
