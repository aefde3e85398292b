/*
 * Gives each object of a scene a path: the one in its record, or a new one made from its name.
 */
#include "platform/content/scene_ids.hpp"

#include "platform/scene/scene.hpp"
#include "platform/scene/scene_object.hpp"

namespace engine {

SceneIds::SceneIds(const Scene& scene, const SceneRecord* record) : record_(record) {
    // Recorded paths are reserved before the walk, so a made id cannot take one that belongs to an
    // object visited later.
    if (record_)
        for (const auto& [key, e] : record_->objects) used_.insert(e.path);
    for (size_t i = 0; i < scene.RootCount(); ++i) Visit(*scene.Root(i));
}

void SceneIds::Visit(const SceneObject& o) {
    if (!EntryOf(o)) {
        std::string base = o.Name().empty() ? "object" : o.Name();
        for (char& c : base)
            if (c == '/') c = '_';
        std::string id = base;
        // With "Crate" and "Crate-2" taken, the next "Crate" becomes "Crate-3".
        for (int n = 2; used_.count(id); ++n) id = base + "-" + std::to_string(n);
        used_.insert(id);
        made_[&o] = id;
    }
    for (size_t i = 0; i < o.ChildCount(); ++i) Visit(*o.Child(i));
}

const SceneRecord::Entry* SceneIds::EntryOf(const SceneObject& o) const {
    return record_ ? record_->Find(o.Id()) : nullptr;
}

const std::string* SceneIds::PathOf(const SceneObject& o) const {
    if (const SceneRecord::Entry* e = EntryOf(o)) return &e->path;
    auto it = made_.find(&o);
    return it == made_.end() ? nullptr : &it->second;
}

}  // namespace engine
