#pragma once
// The id path of every object of a scene the library built: the ones its file gave, and fresh ids made
// from the object's name for objects created since, so the writer and the dump can name everything.
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "platform/content/content_library.hpp"

namespace engine {

class Scene;
class SceneObject;

class SceneIds {
public:
    SceneIds(const Scene& scene, const SceneRecord* record);

    const std::string* PathOf(const SceneObject& o) const;
    // What the file said about the object; null for objects created since the scene loaded.
    const SceneRecord::Entry* EntryOf(const SceneObject& o) const;

private:
    void Visit(const SceneObject& o);

    const SceneRecord* record_;
    std::unordered_set<std::string> used_;
    std::unordered_map<const SceneObject*, std::string> made_;
};

}  // namespace engine
