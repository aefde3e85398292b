#pragma once
// Validation of a content folder, for `arena content check` and for the game's start: everything is
// loaded as the game would load it and every error found is returned, each listed once.
#include <cstddef>

#include "platform/content/content_error.hpp"

namespace engine {

class ContentLibrary;

struct ContentCheckResult {
    ContentErrors errors;
    size_t files = 0;  // content files looked at
};

// The project settings, the build list and each of its scenes with everything they reference: what the
// game needs before it may start.
ContentCheckResult CheckBuild(ContentLibrary& library);
// CheckBuild, and every other .json file under the folder (templates, assets, scenes outside the list).
ContentCheckResult CheckAllContent(ContentLibrary& library);

}  // namespace engine
