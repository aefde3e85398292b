#pragma once
// Visits every active object of an engine's scenes (the persistent place first, then the loaded scenes in
// load order, depth-first), skipping inactive subtrees, with no allocation. The visitor must not change
// the hierarchy; collect what you need and act afterwards.
#include "platform/scene/engine.hpp"
#include "platform/scene/scene.hpp"
#include "platform/scene/scene_object.hpp"

namespace engine {

namespace detail {
template <class F>
void WalkActive(SceneObject& o, F& visit) {
    if (!o.ActiveInTree() || o.IsBeingDestroyed()) return;
    visit(o);
    for (size_t i = 0; i < o.ChildCount(); ++i) WalkActive(*o.Child(i), visit);
}
}  // namespace detail

template <class F>
void ForEachActiveObject(Engine& engine, F&& visit) {
    SceneManager& scenes = engine.Scenes();
    Scene& persistent = scenes.Persistent();
    for (size_t i = 0; i < persistent.RootCount(); ++i) detail::WalkActive(*persistent.Root(i), visit);
    for (size_t s = 0; s < scenes.LoadedCount(); ++s) {
        Scene* scene = scenes.LoadedAt(s);
        for (size_t i = 0; i < scene->RootCount(); ++i) detail::WalkActive(*scene->Root(i), visit);
    }
}

}  // namespace engine
