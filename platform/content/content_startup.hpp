#pragma once
// What the game does with its content before the first frame: check the build list's scenes with
// everything they reference, and only when nothing is broken hand the build list to the scene manager.
#include "platform/content/content_error.hpp"

namespace engine {

class ContentLibrary;
class SceneManager;

// True when the content is sound and the scene manager has its build list; otherwise `errors` lists
// every problem and the build list is left alone (the game prints them and exits non-zero).
bool InstallBuildList(ContentLibrary& library, SceneManager& scenes, ContentErrors& errors);

}  // namespace engine
