#pragma once
// A plain-text picture of a loaded scene as the loader understood it: every object with its id path,
// values and behaviours with every field (template copies expanded and marked). References print as id
// paths, so two loads of the same content dump identically.
#include <string>

namespace engine {

class ContentLibrary;
class Scene;

std::string DumpScene(const Scene& scene, ContentLibrary& library);

}  // namespace engine
