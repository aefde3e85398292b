#pragma once
// What a replay's header says about the run about to start: the build, the content, the seed, the
// matches, the data folder's files and the clock.
#include <chrono>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "app/game_options.hpp"
#include "app/replay_file.hpp"

namespace app {

// The data folder the run will use, as the services will resolve it.
std::filesystem::path RunDataFolder(const GameOptions& options);
// Every regular file under `folder`, by path relative to it, in path order (none when it does not exist).
std::vector<std::pair<std::string, std::string>> ReadDataFiles(const std::filesystem::path& folder);
// Writes them back into `folder`; false with `error` naming the file that could not be written.
bool WriteDataFiles(const std::filesystem::path& folder,
                    const std::vector<std::pair<std::string, std::string>>& files, std::string& error);

// Everything but the content's hash (the content is found when the session is made); read before the
// session is made, so the data folder is as the run found it.
ReplayHeader MakeReplayHeader(const GameOptions& options, std::chrono::system_clock::time_point clockStart);
// The wall clock's start, kept to whole milliseconds so the header gives it back exactly.
std::chrono::system_clock::time_point ClockStartNow();
std::chrono::system_clock::time_point ClockStartFromMs(int64_t ms);

}  // namespace app
