#pragma once
// Keeping a file the game cannot read instead of overwriting it: it is renamed beside itself under a
// dated name ("game.save.unreadable-20260101T120000Z"), and only the newest few such copies are kept,
// so a player (or support) can still recover what was there while a fresh record is played.
#include <chrono>
#include <string>

#include "platform/files/file_ops.hpp"

namespace engine::files {

struct SetAsideResult {
    bool ok = false;
    std::string keptAt;  // where the file went, when ok
    std::string error;   // names the file, the step and the system's reason, when not ok
};

// How many set-aside copies of one file are kept; older ones are removed.
inline constexpr int kSetAsideCopiesKept = 3;

// The marker between a file's name and the UTC time in its set-aside copies.
inline constexpr const char* kSetAsideMarker = ".unreadable-";

// Renames `path` to `path` + ".unreadable-" + the UTC time of `now` (with "-N" added when that name is
// taken), makes the rename durable, then removes all but the newest `keep` copies of that file.
SetAsideResult SetAsideUnreadable(FileOps& ops, const std::string& path,
                                  std::chrono::system_clock::time_point now, int keep = kSetAsideCopiesKept);

}  // namespace engine::files
