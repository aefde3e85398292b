#pragma once
// The authored content of one content folder: loads and caches templates and assets by path, builds
// scenes for the scene manager (all or nothing), reads the build list and the project settings, and keeps
// what the writer and the dump need to know about each scene it built (its settings, the id path of every
// object, which objects are template placements).
//
// Not thread-safe: the main thread loads content. Scenes built from it may outlive neither the library
// nor the templates it caches; the engine keeps the library alive for the whole run.
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/content/asset_kinds.hpp"
#include "platform/content/content_error.hpp"
#include "platform/content/project_settings.hpp"
#include "platform/content/scene_settings.hpp"
#include "platform/scene/scene_manager.hpp"

namespace engine {

class ContentDocument;
class ObjectTemplate;
class ObjectTreeReader;
class SceneObject;
class Scene;

// A loaded template and the id path of each of its objects inside it ("" is the root).
struct TemplateInfo {
    std::string path;
    std::shared_ptr<ObjectTemplate> asset;
    std::vector<std::pair<std::string, SceneObject*>> objects;
    const std::string* PathOf(const SceneObject& prototype) const;
};

// What the library remembers of a scene it built.
struct SceneRecord {
    struct Entry {
        std::string path;                               // id path in the scene file
        std::shared_ptr<const TemplateInfo> placement;  // set on a placement's root
        bool insideCopy = false;                        // copied from inside a template
    };
    ObjectId scene;
    std::string path;
    SceneSettings settings;
    std::unordered_map<uint64_t, Entry> objects;

    const Entry* Find(ObjectId id) const;
    static uint64_t Key(ObjectId id) { return (uint64_t(id.slot) << 32) | id.generation; }
};

class ContentLibrary {
public:
    static constexpr std::string_view kBuildListFile = "build.json";
    static constexpr std::string_view kSettingsFile = "settings.json";
    static constexpr std::string_view kBootMarker = "Boot";

    ContentLibrary(std::filesystem::path root, const AssetKindRegistry& kinds);
    ~ContentLibrary();
    ContentLibrary(const ContentLibrary&) = delete;
    ContentLibrary& operator=(const ContentLibrary&) = delete;

    const std::filesystem::path& Root() const { return root_; }
    const AssetKindRegistry& Kinds() const { return kinds_; }

    // settings.json, read on first use; what was wrong with it is in SettingsErrors().
    const ProjectSettings& Settings();
    const ContentErrors& SettingsErrors();

    // The build list: scene paths by build index (index 0 the boot scene, whose path contains "Boot").
    std::vector<std::string> ReadBuildList(ContentErrors& errors);
    // Entries for SceneManager::SetBuildList whose builders call BuildScene.
    std::vector<BuildEntry> MakeBuildEntries(ContentErrors& errors);

    // Templates and assets by path under the content folder, cached. On failure nothing is cached, the
    // result is null and `errors` says why; `fromFile` and `at` name the reference being followed.
    std::shared_ptr<ObjectTemplate> LoadTemplate(std::string_view path, ContentErrors& errors,
                                                 const std::string& fromFile = {}, const JsonPath& at = {});
    std::shared_ptr<Asset> LoadAsset(std::string_view path, ContentErrors& errors,
                                     const std::string& fromFile = {}, const JsonPath& at = {});
    // A template to be copied into a placement: as LoadTemplate, and a cycle of placements is an error.
    std::shared_ptr<const TemplateInfo> PlaceTemplate(std::string_view path, ContentErrors& errors,
                                                      const std::string& fromFile, const JsonPath& at);
    std::shared_ptr<const TemplateInfo> InfoOf(const ObjectTemplate& t) const;
    // "template", or the asset kind's name.
    std::string KindOf(const Asset& asset) const;

    // Fills a scene being loaded; throws ContentException listing every error, leaving the scene to be
    // thrown away (nothing in it has woken).
    void BuildScene(std::string_view path, Scene& scene);
    // Builds the scene into throwaway prototypes (no hooks can run) and adds what is wrong to `errors`.
    void CheckScene(std::string_view path, ContentErrors& errors);
    const SceneRecord* RecordOf(const Scene& scene) const;
    const SceneSettings* SettingsOf(const Scene& scene) const;

private:
    struct Entry {
        std::shared_ptr<Asset> asset;
        std::shared_ptr<TemplateInfo> info;  // templates
        bool complete = false;
        const AssetKind* kind = nullptr;  // assets
    };
    // Templates and assets may name each other (a bullet template names itself): their shared references
    // are cleared when the library lets them go, so such cycles do not keep them alive forever.
    static void ReleaseReferences(Entry& e);
    enum class Want { Template, Asset };

    const Entry* Load(std::string_view path, Want want, ContentErrors& errors, const std::string& fromFile,
                      const JsonPath& at);
    void ReadTemplate(const std::string& path, const ContentDocument& doc, ContentErrors& errors);
    void ReadAsset(const std::string& path, const ContentDocument& doc, const AssetKind& kind,
                   ContentErrors& errors);
    // Parses a scene file into objects made by `makeRoot`; returns the record, or null with errors.
    std::unique_ptr<SceneRecord> ReadScene(std::string_view path,
                                           const std::function<SceneObject*(std::string)>& makeRoot,
                                           ContentErrors& errors);
    // Runs the scene rules of every behaviour the scene file made, adding their faults to `errors`.
    void CheckSceneRules(const std::string& path, const std::vector<SceneObject*>& roots,
                         const ObjectTreeReader& reader, ContentErrors& errors);
    std::optional<ContentDocument> ReadDocument(const std::string& path, ContentErrors& errors,
                                                const std::string& fromFile, const JsonPath& at);
    void Forget(size_t fromLogIndex);

    std::filesystem::path root_;
    const AssetKindRegistry& kinds_;
    std::unique_ptr<ProjectSettings> settings_;
    ContentErrors settingsErrors_;
    std::map<std::string, Entry, std::less<>> cache_;
    std::vector<std::string> cacheLog_;   // cache keys in insertion order, to undo a failed load
    std::vector<std::string> placing_;    // templates being built for a placement, outermost first
    std::vector<std::string> failedNow_;  // failed during the current outermost load: not reported twice
    int depth_ = 0;
    std::vector<std::unique_ptr<SceneRecord>> scenes_;
};

}  // namespace engine
