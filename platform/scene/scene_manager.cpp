/*
 * Turns load and unload requests into queued operations that Process carries out, unloads before
 * loads, while LoadSceneNow builds on the spot. Both ways of loading go through Build, which fills
 * a scene in private and puts it in loaded_ before waking its objects. Callers poll the returned
 * AsyncOperation.
 */
#include "platform/scene/scene_manager.hpp"

#include "platform/core/log.hpp"
#include "platform/scene/engine.hpp"

namespace engine {

// Kept apart from loaded_, so lookups by index and the loaded count pass it by; its kind also bars
// it in SetActiveScene.
SceneManager::SceneManager()
    : persistent_(std::make_unique<Scene>("MakePersistent", -1, Scene::Kind::Persistent)) {
    persistent_->loaded_ = true;
}

SceneManager::~SceneManager() = default;

// The index is checked only in Build, so a bad one shows up later as failed on the operation.
std::shared_ptr<AsyncOperation> SceneManager::BeginLoad(int buildIndex) {
    auto op = std::make_shared<AsyncOperation>();
    loads_.push_back({buildIndex, op});
    return op;
}

std::shared_ptr<AsyncOperation> SceneManager::BeginUnload(Scene* scene) {
    for (auto it = loaded_.begin(); it != loaded_.end(); ++it) {
        if (it->get() != scene) continue;
        auto op = std::make_shared<AsyncOperation>();
        std::unique_ptr<Scene> taken = std::move(*it);
        loaded_.erase(it);
        taken->loaded_ = false;
        // Falls back to the earliest loaded scene left, or null; levelLoadTime stays as it was,
        // unlike in SetActiveScene.
        if (active_ == scene) active_ = loaded_.empty() ? nullptr : loaded_.front().get();
        unloads_.push_back({std::move(taken), op});
        return op;
    }
    Log::Error("BeginUnload: the scene is not loaded");
    return nullptr;
}

Scene* SceneManager::SceneAtBuildIndex(int buildIndex) const {
    for (const auto& s : loaded_)
        if (s->buildIndex_ == buildIndex) return s.get();
    return nullptr;
}

bool SceneManager::SetActiveScene(Scene* scene) {
    if (!scene || !scene->loaded_ || scene->kind_ != Scene::Kind::Level) return false;
    active_ = scene;
    Engine& e = Engine::Current();
    e.TimeData().levelLoadTime = e.TimeData().gameTime;
    return true;
}

Scene* SceneManager::Build(int buildIndex, std::string* error) {
    if (buildIndex < 0 || buildIndex >= static_cast<int>(buildList_.size())) {
        *error = "no scene at build index " + std::to_string(buildIndex) + " (the build list has " +
                 std::to_string(buildList_.size()) + ")";
        return nullptr;
    }
    const BuildEntry& entry = buildList_[buildIndex];
    auto scene = std::make_unique<Scene>(entry.path, buildIndex, Scene::Kind::Level);
    // While this is set, HooksLive is false for the scene's objects. If the builder throws, the
    // unique_ptr drops the half-built scene.
    scene->loading_ = true;
    try {
        if (entry.build) entry.build(*scene);
    } catch (const std::exception& e) {
        *error = "scene '" + entry.path + "' failed to load: " + e.what();
        return nullptr;  // nothing in it ever ran a hook
    }
    // Every object is built, parented and placed: now they wake, in hierarchy order.
    scene->loading_ = false;
    scene->loaded_ = true;
    Scene* raw = scene.get();
    loaded_.push_back(std::move(scene));
    if (!active_) SetActiveScene(raw);
    Engine& e = Engine::Current();
    e.NotifySceneLoaded(*raw);
    // RootCount is read on each pass, so roots appended by a hook meanwhile are visited too.
    for (size_t i = 0; i < raw->RootCount(); ++i) e.WakeTree(*raw->Root(i));
    return raw;
}

Scene* SceneManager::LoadSceneNow(int buildIndex) {
    std::string error;
    Scene* s = Build(buildIndex, &error);
    if (!s) Log::Error(error);
    return s;
}

// The loop relies on DestroyNow taking the root out of the scene.
void SceneManager::DestroyScene(Scene& scene) {
    Engine& e = Engine::Current();
    while (scene.RootCount() > 0) e.DestroyNow(scene.Root(0));
}

void SceneManager::Process() {
    if (!unloads_.empty()) {
        std::vector<PendingUnload> unloads;
        // Swapped out first, so an unload requested by a hook during the loop waits for the next
        // call and does not disturb this iteration.
        unloads.swap(unloads_);
        for (auto& u : unloads) {
            int index = u.scene->buildIndex_;
            DestroyScene(*u.scene);
            u.scene.reset();
            u.op->progress = 1.0f;
            u.op->isDone = true;
            Engine::Current().NotifySceneUnloaded(index);
        }
    }
    if (!loads_.empty()) {
        std::vector<PendingLoad> loads;
        loads.swap(loads_);
        for (auto& l : loads) {
            std::string error;
            if (!Build(l.buildIndex, &error)) {
                Log::Error(error);
                l.op->failed = true;
                l.op->error = error;
            }
            // Set on failure too, so a caller must look at failed as well as isDone.
            l.op->progress = 1.0f;
            l.op->isDone = true;  // after the scene's creation and enable hooks
        }
    }
}

}  // namespace engine
