/*
 * Keeps a scene's root objects in an ordered, owning list and hands that ownership out and back as
 * objects gain or lose a parent.
 */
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
    // From the back: what goes is mostly what came last (bullets, effects, popups).
    auto rit = std::find_if(roots_.rbegin(), roots_.rend(), [&](auto& p) { return p.get() == object; });
    if (rit == roots_.rend()) return nullptr;
    // A reverse iterator's base() is one past its element: if the last of three roots matches,
    // base() is end() and the step back gives index 2.
    auto it = std::prev(rit.base());
    std::unique_ptr<SceneObject> taken = std::move(*it);
    roots_.erase(it);
    return taken;
}

void Scene::AddRoot(std::unique_ptr<SceneObject> object) {
    // Descendants hold their own scene pointer, so the whole subtree is updated.
    object->SetSceneRecursive(this);
    roots_.push_back(std::move(object));
}

}  // namespace engine
