#pragma once
// The build list and the loaded scenes: additive asynchronous load by build index, asynchronous unload,
// the active scene and the persistent place. Loads and unloads complete at the start of a later frame.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/scene/scene.hpp"

namespace engine {

// Fills a scene being loaded with its objects. Throws (or returns an error text) when it cannot; the
// scene then does not load at all.
using SceneBuilder = std::function<void(Scene&)>;

struct BuildEntry {
    std::string path;  // the boot scene's path contains "Boot"
    SceneBuilder build;
};

struct AsyncOperation {
    bool isDone = false;
    bool failed = false;
    std::string error;
    float progress = 0.0f;
};

class SceneManager {
public:
    void SetBuildList(std::vector<BuildEntry> entries) { buildList_ = std::move(entries); }
    const std::vector<BuildEntry>& BuildList() const { return buildList_; }
    int BuildListCount() const { return static_cast<int>(buildList_.size()); }

    std::shared_ptr<AsyncOperation> BeginLoad(int buildIndex);
    std::shared_ptr<AsyncOperation> BeginUnload(Scene* scene);
    // Loads at once (for tests and tools): the scene is complete and awake when this returns.
    Scene* LoadSceneNow(int buildIndex);

    // Loaded scenes in load order; a scene being unloaded is no longer among them.
    size_t LoadedCount() const { return loaded_.size(); }
    Scene* LoadedAt(size_t i) const { return loaded_[i].get(); }
    Scene* SceneAtBuildIndex(int buildIndex) const;
    Scene* ActiveScene() const { return active_; }
    bool SetActiveScene(Scene* scene);
    Scene& Persistent() { return *persistent_; }

    SceneManager();
    ~SceneManager();

private:
    friend class Engine;
    struct PendingLoad {
        int buildIndex;
        std::shared_ptr<AsyncOperation> op;
    };
    struct PendingUnload {
        std::unique_ptr<Scene> scene;
        std::shared_ptr<AsyncOperation> op;
    };
    // Runs at the start of the frame: builds and wakes requested scenes, destroys unloaded ones.
    void Process();
    Scene* Build(int buildIndex, std::string* error);
    void DestroyScene(Scene& scene);

    std::vector<BuildEntry> buildList_;
    std::vector<std::unique_ptr<Scene>> loaded_;
    std::unique_ptr<Scene> persistent_;
    Scene* active_ = nullptr;
    std::vector<PendingLoad> loads_;
    std::vector<PendingUnload> unloads_;
};

}  // namespace engine
