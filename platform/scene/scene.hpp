#pragma once
// A scene: a named set of root objects loaded from the build list (or the persistent place that holds the
// objects marked to survive scene changes). Scenes own their root objects.
#include <memory>
#include <string>
#include <vector>

#include "platform/core/object.hpp"

namespace engine {

class SceneObject;

class Scene final : public Object {
public:
    enum class Kind { Level, Persistent };

    Scene(std::string path, int buildIndex, Kind kind);
    ~Scene() override;

    const std::string& Path() const { return path_; }
    // The file name without folder and extension, e.g. "Boot" for "scenes/Boot.json".
    std::string Name() const;
    int BuildIndex() const { return buildIndex_; }
    Kind GetKind() const { return kind_; }
    bool IsLoaded() const { return loaded_; }
    bool IsLoading() const { return loading_; }

    size_t RootCount() const { return roots_.size(); }
    SceneObject* Root(size_t i) const { return roots_[i].get(); }
    // While a scene is being built its objects run no hooks; they all wake once it is complete.
    SceneObject* CreateRoot(std::string name);

private:
    friend class Engine;
    friend class SceneObject;
    friend class SceneManager;

    std::unique_ptr<SceneObject> TakeRoot(SceneObject* object);
    void AddRoot(std::unique_ptr<SceneObject> object);

    std::string path_;
    int buildIndex_;
    Kind kind_;
    bool loaded_ = false;
    bool loading_ = false;
    std::vector<std::unique_ptr<SceneObject>> roots_;
};

}  // namespace engine
