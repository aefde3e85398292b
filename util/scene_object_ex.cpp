/*
 * Destroys scene objects, measures them and reads or writes single components, keeping no state of
 * its own. Destroy asks IsPlaying about the current engine to choose between deferred and
 * immediate removal. GetBounds walks the active tree twice through Grow, once for renderers and
 * once for the other providers, into one shared box. The component setters go through EditPosition
 * and EditLocalScale, which read the whole vector, change one part and write it back.
 */
#include "util/scene_object_ex.hpp"

#include "platform/core/log.hpp"
#include "platform/scene/bounds_provider.hpp"
#include "platform/scene/engine.hpp"

using engine::Bounds;
using engine::SceneObject;
using engine::Vec3;

namespace {
// Either sign is enough: a scene loaded before the first frame already counts as playing.
bool IsPlaying(engine::Engine& e) {
    return e.TimeData().frameCount > 0 || e.Scenes().LoadedCount() > 0;
}

// Grows `box` over the providers of one kind on g and its active descendants, depth-first.
void Grow(const SceneObject& g, bool renderers, Bounds& box) {
    // An inactive object ends the walk for its whole subtree, so whatever hangs below it adds
    // nothing.
    if (!g.ActiveInTree()) return;
    for (size_t i = 0; i < g.BehaviourCount(); ++i) {
        const auto* provider = dynamic_cast<const engine::BoundsProvider*>(g.BehaviourAt(i));
        if (provider == nullptr || provider->IsRenderer() != renderers) continue;
        Bounds part;
        if (provider->WorldBounds(part)) box.Encapsulate(part);
    }
    for (size_t i = 0; i < g.ChildCount(); ++i) Grow(*g.Child(i), renderers, box);
}

// The change works on a local copy, so the object moves only at SetPosition and the other two
// components go back as they were read.
template <class Change>
void EditPosition(SceneObject& g, Change change) {
    Vec3 p = g.Position();
    change(p);
    g.SetPosition(p);
}

template <class Change>
void EditLocalScale(SceneObject& g, Change change) {
    Vec3 s = g.LocalScale();
    change(s);
    g.SetLocalScale(s);
}
}  // namespace

void SceneObjectEx::Destroy(SceneObject& go) {
    if (!engine::Engine::HasCurrent()) {
        // Only template objects exist without an engine, and those are edited through their template.
        engine::Log::Error("SceneObjectEx::Destroy: no engine is running, so '" + go.Name() +
                           "' cannot be destroyed");
        return;
    }
    engine::Engine& e = engine::Engine::Current();
    if (IsPlaying(e)) {
        e.Destroy(&go);
    } else {
        e.DestroyNow(&go);
    }
}

Bounds SceneObjectEx::GetBounds(const SceneObject& g) {
    // The starting point stays in the result: an object at x = 0 whose only renderer spans 5 to 6
    // gets a box from 0 to 6. An inactive g yields just the zero-size box.
    Bounds box(g.Position(), Vec3::Zero());
    Grow(g, true, box);
    Grow(g, false, box);
    return box;
}

float SceneObjectEx::x(const SceneObject& g) {
    return g.Position().x;
}
float SceneObjectEx::y(const SceneObject& g) {
    return g.Position().y;
}
float SceneObjectEx::z(const SceneObject& g) {
    return g.Position().z;
}
void SceneObjectEx::x(SceneObject& g, float x) {
    EditPosition(g, [x](Vec3& p) { p.x = x; });
}
void SceneObjectEx::y(SceneObject& g, float y) {
    EditPosition(g, [y](Vec3& p) { p.y = y; });
}
void SceneObjectEx::z(SceneObject& g, float z) {
    EditPosition(g, [z](Vec3& p) { p.z = z; });
}

float SceneObjectEx::lsx(const SceneObject& g) {
    return g.LocalScale().x;
}
float SceneObjectEx::lsy(const SceneObject& g) {
    return g.LocalScale().y;
}
float SceneObjectEx::lsz(const SceneObject& g) {
    return g.LocalScale().z;
}
void SceneObjectEx::lsx(SceneObject& g, float x) {
    EditLocalScale(g, [x](Vec3& s) { s.x = x; });
}
void SceneObjectEx::lsy(SceneObject& g, float y) {
    EditLocalScale(g, [y](Vec3& s) { s.y = y; });
}
void SceneObjectEx::lsz(SceneObject& g, float z) {
    EditLocalScale(g, [z](Vec3& s) { s.z = z; });
}

float SceneObjectEx::Distance(const engine::Behaviour& a, const engine::Behaviour& b) {
    return Vec3::Distance(a.Obj().Position(), b.Obj().Position());
}
