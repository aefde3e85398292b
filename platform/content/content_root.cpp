/*
 * Climbs from the executable's folder to the filesystem root, then from the working folder, and
 * returns the first match, so one far above the executable beats one right beside the working
 * folder.
 */
#include "platform/content/content_root.hpp"

#include <system_error>

namespace engine {

std::optional<std::filesystem::path> FindContentRoot(const std::filesystem::path& executableDir,
                                                     const std::filesystem::path& workingDir) {
    for (const auto& start : {executableDir, workingDir}) {
        if (start.empty()) continue;
        std::error_code ec;
        std::filesystem::path dir = std::filesystem::weakly_canonical(start, ec);
        if (ec) dir = start;
        while (true) {
            std::filesystem::path candidate = dir / "content";
            if (std::filesystem::is_regular_file(candidate / "build.json", ec)) return candidate;
            // The root is its own parent, so without the second test /a would try /a/content,
            // /content, then /content forever.
            if (!dir.has_parent_path() || dir.parent_path() == dir) break;
            dir = dir.parent_path();
        }
    }
    return std::nullopt;
}

std::filesystem::path ExecutableDir() {
    std::error_code ec;
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::filesystem::path() : exe.parent_path();
}

}  // namespace engine
