/*
 * Loads content through the library just to gather errors, and strips repeats before returning
 * them. The full check starts from the build check, then walks the folder for the remaining JSON
 * files and sends each to the scene or the asset route by its "kind".
 */
#include "platform/content/content_check.hpp"

#include <algorithm>
#include <filesystem>
#include <set>

#include "platform/content/content_library.hpp"
#include "platform/content/detail/json_file.hpp"

namespace engine {

namespace {

// Two errors are equal when their printed lines are. The first one keeps its place, so the order
// of discovery survives.
ContentErrors Unique(const ContentErrors& all) {
    ContentErrors out;
    std::set<std::string> seen;
    for (const ContentError& e : all.All())
        if (seen.insert(e.ToString()).second) out.Add(e.file, e.where, e.message);
    return out;
}

void CheckFile(ContentLibrary& library, const std::string& path, ContentErrors& errors) {
    auto text = ReadTextFile(library.Root() / path);
    // A throwaway list: this read only picks the route, and LoadAsset reads the file again and
    // reports what is wrong with it.
    ContentErrors parse;
    auto doc = text ? ParseJson(*text, path, parse) : std::nullopt;
    if (doc && doc->is_object() && doc->contains("kind") && (*doc)["kind"] == "Scene") {
        library.CheckScene(path, errors);
    } else {
        library.LoadAsset(path, errors);  // templates and assets; reports unreadable files too
    }
}

}  // namespace

ContentCheckResult CheckBuild(ContentLibrary& library) {
    ContentCheckResult result;
    result.errors.Append(library.SettingsErrors());
    std::vector<std::string> scenes = library.ReadBuildList(result.errors);
    // The 2 stands for the settings file and the build list.
    result.files = 2 + scenes.size();
    for (const std::string& path : scenes) library.CheckScene(path, result.errors);
    result.errors = Unique(result.errors);
    return result;
}

ContentCheckResult CheckAllContent(ContentLibrary& library) {
    ContentCheckResult result = CheckBuild(library);
    // Read again for the paths alone; errors this repeats are dropped by Unique at the end.
    std::vector<std::string> scenes = library.ReadBuildList(result.errors);
    std::vector<std::string> files;
    std::error_code ec;
    for (auto it = std::filesystem::recursive_directory_iterator(library.Root(), ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
        if (!it->is_regular_file() || it->path().extension() != ".json") continue;
        // Relative and with forward slashes, as in the build list, or the comparisons below would
        // not match on Windows.
        std::string path = it->path().lexically_relative(library.Root()).generic_string();
        if (path == ContentLibrary::kBuildListFile || path == ContentLibrary::kSettingsFile) continue;
        if (std::find(scenes.begin(), scenes.end(), path) != scenes.end()) continue;
        files.push_back(path);
    }
    // Directory order is unspecified; sorting makes the report repeatable.
    std::sort(files.begin(), files.end());
    for (const std::string& path : files) CheckFile(library, path, result.errors);
    result.files += files.size();
    result.errors = Unique(result.errors);
    return result;
}

}  // namespace engine
