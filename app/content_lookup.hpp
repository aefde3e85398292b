#pragma once
// Where the game's content is when --content does not say: installed beside the executable
// (PREFIX/bin/arena reads PREFIX/share/arena), a "content" folder next to the executable or the working
// folder or above them (a build tree inside the repository), and last the source tree the executable was
// built from, so a build tree elsewhere still starts.
#include <filesystem>
#include <optional>

namespace app {

std::optional<std::filesystem::path> FindGameContent();
// Names the places FindGameContent looks, for the error when it finds none.
const char* GameContentPlaces();

}  // namespace app
