// `arena content check [--content DIR]` validates every content file and lists every error;
// `arena content dump SCENE [--content DIR]` prints a scene (a path under content/ or a build index) as
// the loader understood it.
#include <cstdio>
#include <filesystem>
#include <string>

#include "app/content_lookup.hpp"
#include "app/registration.hpp"
#include "app/tools.hpp"
#include "platform/content/asset_kinds.hpp"
#include "platform/content/content_check.hpp"
#include "platform/content/content_library.hpp"
#include "platform/content/content_root.hpp"
#include "platform/content/scene_dump.hpp"
#include "platform/scene/scene.hpp"
#include "progress/items/item_asset_kinds.hpp"

namespace app {

namespace {

constexpr const char* kUsage =
    "usage: arena content check [--content DIR]\n"
    "       arena content dump SCENE [--content DIR]   (SCENE: a path under content/ or a build index)\n";

// Returns 2 for a badly formed command line, while failures in finding or reading content return
// 1, so a script can tell them apart.
int Usage(const std::string& problem) {
    std::fprintf(stderr, "arena content: %s\n%s", problem.c_str(), kUsage);
    return 2;
}

// Errors go to stderr, which leaves stdout to the scene dump alone.
void PrintErrors(const engine::ContentErrors& errors) {
    for (const auto& e : errors.All()) std::fprintf(stderr, "%s\n", e.ToString().c_str());
}

}  // namespace

// Reads the arguments first, then settles the content folder, and only then opens the library, so
// a usage mistake is reported before any content is looked for.
int RunContentTool(const Args& args) {
    std::string command, scene, contentDir;
    for (size_t i = 0; i < args.size(); ++i) {
        // Tested before the positional arguments, so the option may stand before, between or after
        // them; given twice, the last folder wins.
        if (args[i] == "--content") {
            if (i + 1 >= args.size()) return Usage("--content needs a folder");
            contentDir = args[++i];
        } else if (command.empty()) {
            command = args[i];
        } else if (command == "dump" && scene.empty()) {
            // Only dump takes a second word: "check levels" ends in the unexpected argument error
            // below.
            scene = args[i];
        } else {
            return Usage("unexpected argument '" + args[i] + "'");
        }
    }
    if (command != "check" && command != "dump")
        return Usage(command.empty() ? "no command" : "unknown command '" + command + "'");
    if (command == "dump" && scene.empty()) return Usage("dump needs a scene");

    std::filesystem::path root;
    if (!contentDir.empty()) {
        // A folder given by name is used as it stands, with no fallback to the search.
        root = contentDir;
    } else if (auto found = FindGameContent()) {
        root = *found;
    } else {
        std::fprintf(stderr, "arena content: %s\n", GameContentPlaces());
        return 1;
    }

    engine::AssetKindRegistry kinds;
    // The kinds are registered before the library is built on the registry.
    RegisterContentTypes(kinds);
    engine::ContentLibrary library(root, kinds);

    if (command == "check") {
        // Content errors are collected in the result rather than ending the check at the first
        // one, and any error makes the exit code 1.
        engine::ContentCheckResult result = engine::CheckAllContent(library);
        PrintErrors(result.errors);
        std::fprintf(stderr, "arena content check: %zu files in %s, %zu error%s\n", result.files,
                     root.string().c_str(), result.errors.Size(), result.errors.Size() == 1 ? "" : "s");
        return result.errors.Empty() ? 0 : 1;
    }

    // Stays -1 when the scene is given by path.
    int buildIndex = -1;
    std::string path = scene;
    // Digits alone mean a build index: "2" picks the third entry of the build list, while
    // "levels/2" is taken as a path.
    if (!scene.empty() && scene.find_first_not_of("0123456789") == std::string::npos) {
        engine::ContentErrors errors;
        auto list = library.ReadBuildList(errors);
        buildIndex = std::stoi(scene);
        if (buildIndex >= static_cast<int>(list.size())) {
            // Errors from reading the list come first, as they may explain why it is too short.
            PrintErrors(errors);
            std::fprintf(stderr, "arena content: no scene at build index %s\n", scene.c_str());
            return 1;
        }
        path = list[static_cast<size_t>(buildIndex)];
    }
    // Built outside any engine: no behaviour hook can run.
    engine::Scene built(path, buildIndex, engine::Scene::Kind::Level);
    // BuildScene reports broken content by throwing, so the errors are taken from the exception
    // and nothing is dumped.
    try {
        library.BuildScene(path, built);
    } catch (const engine::ContentException& e) {
        PrintErrors(e.Errors());
        return 1;
    }
    std::fputs(engine::DumpScene(built, library).c_str(), stdout);
    return 0;
}

}  // namespace app
