/*
 * Collects what a recording must know of a run before it starts, and puts it back for a replay.
 * ReadDataFiles turns the data folder into pairs of name and bytes, which travel in the header,
 * and WriteDataFiles lays them out again in the folder it is given. The clock functions work in
 * whole milliseconds, the header's unit.
 */
#include "app/replay_session.hpp"

#include <algorithm>
#include <fstream>
#include <sstream>

#include "app/build_identity.hpp"
#include "platform/files/data_folder.hpp"

namespace app {

std::filesystem::path RunDataFolder(const GameOptions& options) {
    const auto folder = engine::files::ResolveDataFolder(
        options.dataDir.empty() ? std::nullopt : std::optional<std::string>(options.dataDir),
        engine::files::SystemEnv());
    return folder.path;
}

std::vector<std::pair<std::string, std::string>> ReadDataFiles(const std::filesystem::path& folder) {
    std::vector<std::pair<std::string, std::string>> out;
    std::error_code ec;
    if (folder.empty() || !std::filesystem::is_directory(folder, ec)) return out;
    // Uses the error_code forms, so nothing is thrown by the walk: an error while stepping ends it
    // and leaves the files found so far.
    for (auto it = std::filesystem::recursive_directory_iterator(folder, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
        if (!it->is_regular_file(ec)) continue;
        std::ifstream in(it->path(), std::ios::binary);
        std::stringstream bytes;
        bytes << in.rdbuf();
        // The generic form has forward slashes, so names do not depend on the platform's
        // separator.
        out.emplace_back(std::filesystem::relative(it->path(), folder, ec).generic_string(), bytes.str());
    }
    // Directory order is unspecified; sorting gives the same folder the same list.
    std::sort(out.begin(), out.end());
    return out;
}

bool WriteDataFiles(const std::filesystem::path& folder,
                    const std::vector<std::pair<std::string, std::string>>& files, std::string& error) {
    for (const auto& [name, bytes] : files) {
        const std::filesystem::path rel(name);
        // A ".." anywhere in the name is refused, even inside a file name such as "a..b".
        if (rel.is_absolute() || name.find("..") != std::string::npos) {
            error = "the replay's data file '" + name + "' reaches outside the data folder";
            return false;
        }
        std::error_code ec;
        std::filesystem::create_directories((folder / rel).parent_path(), ec);
        std::ofstream out(folder / rel, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        // Covers a failed open as well as a failed write, and so also a folder that could not be
        // created. Files written before stay.
        if (!out) {
            error = "cannot write '" + (folder / rel).string() + "'";
            return false;
        }
    }
    return true;
}

// `content`, `frameSeconds` and `window` keep their defaults here: empty, 1/60 and false.
ReplayHeader MakeReplayHeader(const GameOptions& options, std::chrono::system_clock::time_point clockStart) {
    ReplayHeader h;
    h.build = BuildId();
    h.seed = options.seed;
    h.levels = options.levels;
    h.autopilot = options.autoplay;
    h.dataFiles = ReadDataFiles(RunDataFolder(options));
    h.clockStartMs =
        std::chrono::duration_cast<std::chrono::milliseconds>(clockStart.time_since_epoch()).count();
    return h;
}

// Goes through ClockStartFromMs, as the replay does, so both runs start from the same value.
std::chrono::system_clock::time_point ClockStartNow() {
    return ClockStartFromMs(std::chrono::duration_cast<std::chrono::milliseconds>(
                                std::chrono::system_clock::now().time_since_epoch())
                                .count());
}

std::chrono::system_clock::time_point ClockStartFromMs(int64_t ms) {
    // The clock's own tick differs between standard libraries, hence the cast from milliseconds.
    return std::chrono::system_clock::time_point(
        std::chrono::duration_cast<std::chrono::system_clock::duration>(std::chrono::milliseconds(ms)));
}

}  // namespace app
