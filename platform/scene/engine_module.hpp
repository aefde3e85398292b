#pragma once
// A subsystem that fills one or more slots of the engine's frame (input, physics, navigation, tweens,
// animation, rendering, ...). Modules are called in the order they were added, within each slot.
namespace engine {

class Scene;

class EngineModule {
public:
    virtual ~EngineModule() = default;
    virtual void OnInput() {}
    virtual void OnInterfaceEvents() {}
    // One physics step: sync transforms into physics (before the step's hooks), then simulate, report
    // contacts and triggers and write poses back (after them).
    virtual void OnPhysicsSyncIn() {}
    virtual void OnPhysicsSimulate(float /*dt*/) {}
    virtual void OnBehaviourTrees() {}
    virtual void OnNavigation(float /*dt*/) {}
    virtual void OnTweens() {}
    virtual void OnAnimation() {}
    virtual void OnRender() {}
    virtual void OnImmediateUi() {}
    // Called when a loaded scene is complete, before its objects wake (the navigation mesh is baked here).
    virtual void OnSceneLoaded(Scene& /*scene*/) {}
    // Called when a scene finished unloading or an object is about to be destroyed, so modules drop
    // what they hold for it.
    virtual void OnSceneUnloaded(int /*buildIndex*/) {}
    // Called after the behaviours' focus and quit hooks, so that what they saved can be made durable.
    virtual void OnFocusChanged(bool /*focused*/) {}
    virtual void OnQuit() {}
};

}  // namespace engine
