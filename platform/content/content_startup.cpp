/*
 * Checks the build first and hands over its entries only when that check finds no errors and the
 * list is not empty.
 */
#include "platform/content/content_startup.hpp"

#include "platform/content/content_check.hpp"
#include "platform/content/content_library.hpp"
#include "platform/scene/scene_manager.hpp"

namespace engine {

bool InstallBuildList(ContentLibrary& library, SceneManager& scenes, ContentErrors& errors) {
    ContentCheckResult check = CheckBuild(library);
    errors.Append(check.errors);
    // Tests this check's own errors, as `errors` may arrive already holding others.
    if (!check.errors.Empty()) return false;
    std::vector<BuildEntry> entries = library.MakeBuildEntries(errors);
    if (entries.empty()) return false;
    scenes.SetBuildList(std::move(entries));
    return true;
}

}  // namespace engine
