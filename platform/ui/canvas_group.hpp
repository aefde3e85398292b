#pragma once
// Group settings for an element and everything below it: an alpha that multiplies theirs, whether their
// controls are interactable, and whether they catch pointer hits (a group that does not block lets the
// pointer through to what lies beneath). Nested groups combine (alphas multiply, either false wins) up to
// a group that ignores its parents. A disabled group has no effect.
#include "platform/scene/behaviour.hpp"

namespace engine {

class SceneObject;

struct CanvasGroupState {
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksPresses = true;

    // This state with a group of these settings applied below it.
    CanvasGroupState Combine(float a, bool i, bool b) const {
        return {alpha * a, interactable && i, blocksPresses && b};
    }
};

class CanvasGroup : public Behaviour {
    ARENA_BEHAVIOUR(CanvasGroup, Behaviour)
public:
    static void Reflect(TypeBuilder<CanvasGroup>& t);

    float alpha = 1.0f;
    bool interactable = true;
    bool blocksPresses = true;
    bool ignoreParentGroups = false;

    float Alpha() const { return alpha; }
    void SetAlpha(float a) { alpha = a; }
    bool Interactable() const { return interactable; }
    void SetInteractable(bool v) { interactable = v; }
    bool BlocksPresses() const { return blocksPresses; }
    void SetBlocksPresses(bool v) { blocksPresses = v; }

    // The combined state of the groups on `object` and its ancestors.
    static CanvasGroupState Effective(const SceneObject& object);
    // `parent` combined with the enabled groups on `object` (a group that ignores its parents restarts it).
    static CanvasGroupState Apply(const SceneObject& object, CanvasGroupState parent);
};

}  // namespace engine
