#pragma once
// Where the game keeps its files: the persistent data folder.
//
// In order of precedence: a path given explicitly (the --data-dir flag), $ARENA_DATA_DIR,
// $XDG_DATA_HOME/arena, ~/.local/share/arena. The folder is created when first needed.
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace engine::files {

// Looks up an environment variable; the real one reads the process environment.
using EnvLookup = std::function<std::optional<std::string>(std::string_view name)>;
EnvLookup SystemEnv();

struct DataFolder {
    std::string path;  // empty on error
    std::string error;
};

// Chooses the folder without touching the disk.
DataFolder ResolveDataFolder(const std::optional<std::string>& explicitPath, const EnvLookup& env);

// Creates the folder and its parents if missing; the error names the path and the reason.
DataFolder EnsureDataFolder(const std::string& path);

}  // namespace engine::files
