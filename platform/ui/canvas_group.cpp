/*
 * Folds the canvas groups on an object and its ancestors into one state of alpha and input flags.
 * Apply adds one object's groups to an inherited state, and Effective builds the whole state by
 * calling Apply from the outermost object down.
 */
#include "platform/ui/canvas_group.hpp"

#include "platform/scene/scene_object.hpp"

namespace engine {

void CanvasGroup::Reflect(TypeBuilder<CanvasGroup>& t) {
    t.Field("alpha", &CanvasGroup::alpha)
        .Field("interactable", &CanvasGroup::interactable)
        .Field("blocksPresses", &CanvasGroup::blocksPresses)
        .Field("ignoreParentGroups", &CanvasGroup::ignoreParentGroups);
}

namespace {
// By type description rather than dynamic_cast: this runs for every element in every layout pass.
const CanvasGroup* AsGroup(const Behaviour* b) {
    static const TypeInfo& type = TypeOf<CanvasGroup>();
    return b->Type().IsA(type) ? static_cast<const CanvasGroup*>(b) : nullptr;
}
}  // namespace

CanvasGroupState CanvasGroup::Apply(const SceneObject& object, CanvasGroupState parent) {
    CanvasGroupState s = parent;
    for (size_t i = 0; i < object.BehaviourCount(); ++i) {
        const CanvasGroup* g = AsGroup(object.BehaviourAt(i));
        if (!g || !g->Enabled()) continue;
        // Drops the inherited state and also what earlier groups on this same object added, so the
        // order of behaviours matters here.
        if (g->ignoreParentGroups) s = CanvasGroupState{};
        s = s.Combine(g->alpha, g->interactable, g->blocksPresses);
    }
    return s;
}

CanvasGroupState CanvasGroup::Effective(const SceneObject& object) {
    // Walk up to the nearest group that ignores its parents, then combine downwards.
    const SceneObject* chain[64];
    int n = 0;
    // Looks at no more than 64 objects, the starting one included; groups above that do not count.
    for (const SceneObject* o = &object; o && n < 64; o = o->Parent()) {
        chain[n++] = o;
        bool stops = false;
        for (size_t i = 0; i < o->BehaviourCount(); ++i)
            if (const CanvasGroup* g = AsGroup(o->BehaviourAt(i)); g && g->Enabled() && g->ignoreParentGroups)
                stops = true;
        // The stopping object is already in the chain, so its own groups still apply.
        if (stops) break;
    }
    CanvasGroupState s;
    while (n-- > 0) s = Apply(*chain[n], s);
    return s;
}

}  // namespace engine
