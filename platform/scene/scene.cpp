#include "platform/scene/scene.hpp"

#include <algorithm>
#include <iterator>

#include "platform/scene/scene_object.hpp"

namespace engine {

Scene::Scene(std::string path, int buildIndex, Kind kind)
    : path_(std::move(path)), buildIndex_(buildIndex), kind_(kind) {}

Scene::~Scene() {
    roots_.clear();
}

std::string Scene::Name() const {
    std::string n = path_;
    if (auto slash = n.find_last_of('/'); slash != std::string::npos) n = n.substr(slash + 1);
    if (auto dot = n.find_last_of('.'); dot != std::string::npos) n = n.substr(0, dot);
    return n;
}

SceneObject* Scene::CreateRoot(std::string name) {
    std::unique_ptr<SceneObject> o(new SceneObject(std::move(name), this, nullptr, false));
    SceneObject* raw = o.get();
    roots_.push_back(std::move(o));
    return raw;
}

std::unique_ptr<SceneObject> Scene::TakeRoot(SceneObject* object) {
    // From both ends at once: what goes is mostly either among the last made (effects, popups) or the
    // oldest of the short-lived (bullets leave in the order they were fired, just past the level's own
    // objects), so either end finds it within a few steps where one end alone walks every bullet.
    size_t lo = 0, hi = roots_.size();
    size_t at = hi;
    while (lo < hi) {
        if (roots_[--hi].get() == object) {
            at = hi;
            break;
        }
        if (lo < hi && roots_[lo].get() == object) {
            at = lo;
            break;
        }
        ++lo;
    }
    if (at == roots_.size()) return nullptr;
    auto it = roots_.begin() + static_cast<std::ptrdiff_t>(at);
    std::unique_ptr<SceneObject> taken = std::move(*it);
    roots_.erase(it);
    return taken;
}

void Scene::AddRoot(std::unique_ptr<SceneObject> object) {
    object->SetSceneRecursive(this);
    roots_.push_back(std::move(object));
}

}  // namespace engine
