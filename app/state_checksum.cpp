#include "app/state_checksum.hpp"

#include <cstring>

#include "app/build_identity.hpp"
#include "platform/scene/engine.hpp"
#include "platform/scene/scene.hpp"
#include "platform/scene/scene_manager.hpp"
#include "platform/scene/scene_object.hpp"

namespace app {

namespace {

template <class T>
uint64_t Mix(uint64_t hash, const T& value) {
    char bytes[sizeof(T)];
    std::memcpy(bytes, &value, sizeof(T));
    return Fnv1a(std::string_view(bytes, sizeof(T)), hash);
}

uint64_t MixObject(uint64_t hash, const engine::SceneObject& o) {
    hash = Fnv1a(o.Name(), hash);
    hash = Mix(hash, o.ActiveFlag());
    // A bone posed only while a camera sees it sits where the picture last needed it: a window run and
    // its headless replay agree on everything else.
    if (!o.HasFlag(engine::kObjectPlacedForThePicture)) {
        const engine::Vec3 p = o.LocalPosition();
        const engine::Quat q = o.LocalRotation();
        for (float f : {p.x, p.y, p.z, q.x, q.y, q.z, q.w}) hash = Mix(hash, f);
    }
    size_t children = 0;
    for (size_t i = 0; i < o.ChildCount(); ++i) children += !o.Child(i)->HasFlag(engine::kObjectHideInDump);
    hash = Mix(hash, children);
    // Helpers the renderer adds in a window only (model-preview cameras) are not the game's state.
    for (size_t i = 0; i < o.ChildCount(); ++i)
        if (!o.Child(i)->HasFlag(engine::kObjectHideInDump)) hash = MixObject(hash, *o.Child(i));
    return hash;
}

uint64_t MixScene(uint64_t hash, const engine::Scene& scene) {
    hash = Mix(hash, scene.RootCount());
    for (size_t i = 0; i < scene.RootCount(); ++i) hash = MixObject(hash, *scene.Root(i));
    return hash;
}

}  // namespace

uint64_t StateChecksum(engine::Engine& engine) {
    uint64_t hash = Fnv1a("");
    hash = Mix(hash, engine.TimeData().frameCount);
    hash = Mix(hash, engine.TimeData().gameTime);
    engine::SceneManager& scenes = engine.Scenes();
    hash = MixScene(hash, scenes.Persistent());
    for (size_t i = 0; i < scenes.LoadedCount(); ++i) hash = MixScene(hash, *scenes.LoadedAt(i));
    return hash;
}

}  // namespace app
