/*
 * Lists the folder, picks a free dated name, renames the file to it, syncs the folder, then prunes
 * old copies. A failed listing or rename returns early with ok false. Failures after the rename
 * leave ok true and only fill in error, because the file has already been moved. The one listing,
 * taken before the rename, serves both the choice of name and the pruning.
 */
#include "platform/files/set_aside.hpp"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <vector>

namespace engine::files {
namespace {

std::string UtcStamp(std::chrono::system_clock::time_point now) {
    std::time_t t = std::chrono::system_clock::to_time_t(now);
    std::tm utc{};
    gmtime_r(&t, &utc);
    char text[32];
    // Fixed-width fields from year down to second make text order the same as time order, which
    // OlderCopy relies on.
    std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &utc);
    return text;
}

// Copies sort oldest first by their stamp; a "-N" suffix (same second) sorts after the bare stamp and
// by N.
bool OlderCopy(const std::string& a, const std::string& b, std::size_t stampAt) {
    // Turns a name into (stamp, N), with N = 0 when there is no suffix. Comparing N as a number
    // puts "-2" before "-10", which plain text order would reverse. The views point into the names
    // being compared, so they must not outlive them.
    auto split = [&](const std::string& s) {
        std::string_view rest(s);
        rest.remove_prefix(std::min(stampAt, rest.size()));
        // The marker's own dash lies before stampAt, so this finds only the one before N.
        auto dash = rest.find('-');
        std::string_view stamp = rest.substr(0, dash);
        long n = 0;
        if (dash != std::string_view::npos)
            for (char c : rest.substr(dash + 1)) n = c >= '0' && c <= '9' ? n * 10 + (c - '0') : n;
        return std::pair{stamp, n};
    };
    return split(a) < split(b);
}

}  // namespace

SetAsideResult SetAsideUnreadable(FileOps& ops, const std::string& path,
                                  std::chrono::system_clock::time_point now, int keep) {
    SetAsideResult result;
    std::filesystem::path p(path);
    std::string folder = p.parent_path().string();
    // A bare file name has no parent path; "." makes the listing and the sync use the working
    // directory.
    if (folder.empty()) folder = ".";
    const std::string prefix = p.filename().string() + kSetAsideMarker;

    std::vector<std::string> names;
    if (int err = ops.ListFolder(folder, names)) {
        result.error = folder + ": listing failed: " + std::strerror(err);
        return result;
    }
    const std::string base = prefix + UtcStamp(now);
    std::string chosen = base;
    // A POSIX rename silently replaces an existing target, so a listed name must not be reused. If
    // the bare stamp and "-1" are both taken, this settles on "-2".
    for (int n = 1; std::find(names.begin(), names.end(), chosen) != names.end(); ++n)
        chosen = base + "-" + std::to_string(n);
    std::string target = (std::filesystem::path(folder) / chosen).string();
    if (int err = ops.Rename(path, target)) {
        result.error = path + ": moving it aside to " + target + " failed: " + std::strerror(err);
        return result;
    }
    result.ok = true;
    result.keptAt = target;
    if (int err = ops.FsyncFolder(folder)) {
        // The copy exists; only its survival across a power cut is in doubt. Report it, keep going.
        result.error = folder + ": syncing the folder failed: " + std::strerror(err);
    }

    std::vector<std::string> copies;
    for (const std::string& name : names)
        if (name.starts_with(prefix)) copies.push_back(name);
    // The listing predates the rename, so the new copy has to be added by hand to be counted.
    copies.push_back(chosen);
    std::sort(copies.begin(), copies.end(),
              [&](const std::string& a, const std::string& b) { return OlderCopy(a, b, prefix.size()); });
    // A keep below 1 counts as 1. Five copies with keep = 3 give an excess of 2, so indices 0 and
    // 1, the oldest, go. Comparing first stops the unsigned subtraction from wrapping.
    std::size_t excess = copies.size() > static_cast<std::size_t>(std::max(keep, 1))
                             ? copies.size() - static_cast<std::size_t>(std::max(keep, 1))
                             : 0;
    for (std::size_t i = 0; i < excess; ++i) {
        std::string old = (std::filesystem::path(folder) / copies[i]).string();
        // ENOENT means the copy is already gone, which is the wanted outcome. Only the first error
        // is kept, and the loop goes on to the remaining copies.
        if (int err = ops.Unlink(old); err && err != ENOENT && result.error.empty())
            result.error = old + ": removing an old copy failed: " + std::strerror(err);
    }
    return result;
}

}  // namespace engine::files
