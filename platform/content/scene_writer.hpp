#pragma once
// Writes a scene the content library built back out in the scene format, so tools can edit content:
// plain objects with the values and fields that differ from their defaults, template placements as the
// template's path with overrides for whatever differs from the template (placements stay placements).
// Loading what was written gives the same scene as loading the source.
#include <optional>
#include <string>

#include "platform/content/content_error.hpp"

namespace engine {

class ContentLibrary;
class Scene;

class SceneWriter {
public:
    explicit SceneWriter(ContentLibrary& library) : library_(library) {}

    // The scene file's text, as Save writes it, or nothing when something in the scene cannot be written
    // (listed in `errors`: references to objects outside the scene, objects added inside a template
    // copy, ...).
    std::optional<std::string> Write(const Scene& scene, ContentErrors& errors);
    // Writes the document to `path` under the content folder.
    bool Save(const Scene& scene, const std::string& path, ContentErrors& errors);

private:
    ContentLibrary& library_;
};

}  // namespace engine
