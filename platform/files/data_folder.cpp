/*
 * Picks the folder for the game's files and creates it. ResolveDataFolder works only from its
 * arguments, with SystemEnv supplying the lookup that reads the real environment; EnsureDataFolder
 * is the step that touches the disk. Both return either a path or an error.
 */
#include "platform/files/data_folder.hpp"

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace engine::files {

EnvLookup SystemEnv() {
    return [](std::string_view name) -> std::optional<std::string> {
        // getenv needs a terminated string, which a string_view does not promise, hence the copy.
        const char* v = std::getenv(std::string(name).c_str());
        if (!v) return std::nullopt;
        return std::string(v);
    };
}

DataFolder ResolveDataFolder(const std::optional<std::string>& explicitPath, const EnvLookup& env) {
    // Treats a variable set to nothing as unset, so the search moves on and the first-character
    // test below has a character to read.
    auto nonEmpty = [&](std::string_view name) {
        std::optional<std::string> v = env(name);
        return v && !v->empty() ? v : std::nullopt;
    };
    if (explicitPath && !explicitPath->empty()) return {*explicitPath, {}};
    if (auto v = nonEmpty("ARENA_DATA_DIR")) return {*v, {}};
    // A relative XDG_DATA_HOME is invalid and must be ignored.
    if (auto v = nonEmpty("XDG_DATA_HOME"); v && (*v)[0] == '/')
        return {(std::filesystem::path(*v) / "arena").string(), {}};
    if (auto home = nonEmpty("HOME"))
        return {(std::filesystem::path(*home) / ".local/share/arena").string(), {}};
    return {{}, "no data folder: none of --data-dir, ARENA_DATA_DIR, XDG_DATA_HOME or HOME is set"};
}

DataFolder EnsureDataFolder(const std::string& path) {
    std::error_code ec;
    std::filesystem::create_directories(path, ec);
    if (ec) return {{}, path + ": creating the data folder failed: " + ec.message()};
    if (!std::filesystem::is_directory(path, ec)) return {{}, path + ": exists but is not a folder"};
    return {path, {}};
}

}  // namespace engine::files
