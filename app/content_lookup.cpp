/*
 * Tries the possible content folders in a fixed order and returns the first that fits, or nullopt
 * when none does.
 */
#include "app/content_lookup.hpp"

#include <system_error>

#include "platform/content/content_root.hpp"

namespace app {

namespace {
// The error_code overload turns an unreadable path into false instead of an exception, so the
// search moves on to the next place.
bool HoldsContent(const std::filesystem::path& dir) {
    std::error_code ec;
    return !dir.empty() && std::filesystem::is_regular_file(dir / "build.json", ec);
}
}  // namespace

std::optional<std::filesystem::path> FindGameContent() {
    const std::filesystem::path exeDir = engine::ExecutableDir();
    if (!exeDir.empty()) {
        // With the executable in /opt/arena/bin this gives /opt/arena/share/arena.
        const std::filesystem::path installed = exeDir.parent_path() / "share" / "arena";
        if (HoldsContent(installed)) return installed;
    }
    if (auto found = engine::FindContentRoot(exeDir, std::filesystem::current_path())) return found;
#ifdef ARENA_BUILT_FROM_CONTENT
    // Compiled in only when the build defines the path, and still tested, since that folder may be
    // gone by now.
    if (HoldsContent(ARENA_BUILT_FROM_CONTENT)) return std::filesystem::path(ARENA_BUILT_FROM_CONTENT);
#endif
    return std::nullopt;
}

const char* GameContentPlaces() {
    return "no content folder: looked in ../share/arena beside the executable, for content/build.json next "
           "to the executable or above the working folder, and in the source tree it was built from; give "
           "one with --content DIR";
}

}  // namespace app
