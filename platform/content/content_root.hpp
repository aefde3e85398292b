#pragma once
// Where the content folder is: given with --content, else a "content" folder holding build.json next to
// the executable or in the working folder, or in one of their parent folders (so a build tree inside the
// repository finds the repository's content).
#include <filesystem>
#include <optional>

namespace engine {

std::optional<std::filesystem::path> FindContentRoot(const std::filesystem::path& executableDir,
                                                     const std::filesystem::path& workingDir);
// The folder of the running executable (empty when it cannot be told).
std::filesystem::path ExecutableDir();

}  // namespace engine
