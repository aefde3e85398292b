#pragma once
// The engine: owns the scenes, the clocks, the routine scheduler and the modules, and runs the frame.
// One Engine exists at a time; game code reaches it through Engine::Current() or the free functions
// below (MakeCopy, Destroy, FindFirst, ...). The frame order is documented in
// docs/architecture.md and in Tick().
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/scene/behaviour.hpp"
#include "platform/scene/engine_module.hpp"
#include "platform/scene/frame_profile.hpp"
#include "platform/scene/object_pool.hpp"
#include "platform/scene/object_template.hpp"
#include "platform/scene/routine_scheduler.hpp"
#include "platform/scene/scene.hpp"
#include "platform/scene/scene_manager.hpp"
#include "platform/scene/scene_object.hpp"
#include "platform/scene/sight_record.hpp"
#include "platform/scene/time.hpp"

namespace engine {

// Static start-up hooks: run once by Boot(), before the first scene loads, lowest order first.
enum StartupOrder : int {
    kStartupStaticInit = 0,  // the game's static Init functions
    kStartupAds = 100,       // then the services the game starts before its first scene
    kStartupAnalytics = 200,
    kStartupRemoteConfig = 300,
};

class Engine {
public:
    explicit Engine(std::unique_ptr<Clock> clock = std::make_unique<SimulatedClock>());
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // Destroys every scene and the persistent place, running their hooks; the destructor calls it too.
    void Shutdown();

    static Engine& Current();
    static bool HasCurrent();

    // --- running ---
    void AddStartupHook(int order, std::string name, std::function<void()> hook);
    // Runs the start-up hooks, then loads build index 0 (the boot scene) at once and makes it active.
    void Boot();
    void Tick();
    void RunFrames(int frames) {
        for (int i = 0; i < frames; ++i) Tick();
    }
    void SendFocusChanged(bool focused);
    void SendQuit();
    void AddModule(EngineModule* module) { modules_.push_back(module); }
    void RemoveModule(EngineModule* module);
    // The first added module of type T, or nullptr: how behaviours reach the subsystem they register with.
    template <class T>
    T* FindModule() const {
        for (EngineModule* m : modules_)
            if (auto* t = dynamic_cast<T*>(m)) return t;
        return nullptr;
    }

    TimeState& TimeData() { return time_; }
    const TimeState& TimeData() const { return time_; }
    SceneManager& Scenes() { return scenes_; }
    RoutineScheduler& Routines() { return routines_; }
    Clock& GetClock() { return *clock_; }

    // --- objects ---
    SceneObject* MakeCopy(const SceneObject& source, SceneObject* parent = nullptr,
                          std::optional<Vec3> position = std::nullopt,
                          std::optional<Quat> rotation = std::nullopt);
    // A copy of the template from its pool: a parked copy reset to the template's values when there is
    // one, a new copy otherwise. Destroying a spawned copy parks it for the next Spawn (see ObjectPool).
    SceneObject* Spawn(const std::shared_ptr<ObjectTemplate>& source, SceneObject* parent = nullptr,
                       std::optional<Vec3> position = std::nullopt,
                       std::optional<Quat> rotation = std::nullopt);
    // The template's pool, or nullptr before its first Spawn.
    ObjectPool* FindPool(const ObjectTemplate& source) const;
    // Makes copies ahead, all side by side, and parks them at once until `count` wait in the template's
    // pool, so that a burst in the middle of a fight finds them instead of building new ones. For load
    // time: each copy made runs its creation hooks and its destruction hooks, as one spawned and
    // destroyed would.
    void ReservePool(const std::shared_ptr<ObjectTemplate>& source, size_t count);
    // Deferred: the target stays alive until the end of the frame.
    void Destroy(Object* target);
    void DestroyNow(Object* target);
    // Takes a behaviour off the every-frame, after-frame and physics-step passes until its object goes
    // back to its pool, and destroys its object once `seconds` of game time have passed, counted down
    // frame by frame as the behaviour's own every-frame hook would have (at its place in that pass, at
    // the end of the frame in which the count runs out). For many short-lived objects at once whose
    // every-frame hook has nothing left to do but wait (spent bullets): the engine keeps their counts
    // side by side. The behaviour's other hooks (contacts, switching on and off) still reach it, and an
    // object destroyed before then is passed by.
    void WaitOut(Behaviour& b, float seconds);
    void MakePersistent(SceneObject& object);

    // Finds among active objects: the persistent place first, then scenes in load order, each hierarchy
    // depth-first, behaviours in attach order.
    template <class T>
    T* FindFirst() const {
        T* found = nullptr;
        VisitActive([&](SceneObject& o) {
            found = o.GetBehaviour<T>();
            return found == nullptr;
        });
        return found;
    }
    template <class T>
    std::vector<T*> FindAll() const {
        std::vector<T*> all;
        VisitActive([&](SceneObject& o) {
            o.GetBehaviours<T>(all);
            return true;
        });
        return all;
    }
    std::vector<SceneObject*> FindAllTagged(std::string_view tag) const;
    SceneObject* FindTagged(std::string_view tag) const;
    // Visits active objects in the find order until `visit` returns false.
    void VisitActive(const std::function<bool(SceneObject&)>& visit) const;

    // Moves on whenever what a find could see may have changed: an object made, destroyed, reparented,
    // switched on or off, or tagged; a behaviour added, removed or switched; a scene loaded or unloaded.
    // Look-ups that run every frame keep their answer against it instead of walking the scenes again.
    std::uint64_t SceneVersion() const { return sceneVersion_; }
    void NoteSceneChanged() { ++sceneVersion_; }
    // One look-up's answer and the scene version it was found at (see Camera::Main).
    struct CachedFind {
        std::uint64_t version = ~std::uint64_t{0};
        Ref<Behaviour> found;
    };
    CachedFind& MainViewFind() const { return mainViewFind_; }
    // The cameras switched on now, kept by Camera itself, so that asking for the main camera looks at
    // them alone instead of walking every object while bullets and numbers come and go each frame.
    std::vector<Ref<Behaviour>>& SwitchedOnCameras() const { return switchedOnCameras_; }

    // --- used by SceneObject and Behaviour ---
    void OnAttached(Behaviour& b);
    void OnActiveChanged(SceneObject& o);
    void OnEnabledChanged(Behaviour& b);
    void WakeTree(SceneObject& root);
    void NotifySceneUnloaded(int buildIndex);
    void NotifySceneLoaded(Scene& scene);

    size_t UpdateListSize() const { return lists_[kFrameList].entries.size(); }
    // The enabled behaviours with an OnImmediateUi hook, in the order they were enabled, appended to `out`:
    // the immediate-mode interface pass reads this list instead of walking every object.
    void CollectImmediateUiHooks(std::vector<Ref<Behaviour>>& out) const;

    // Sums each frame phase's time into `profile` from the next frame on; null (the default) turns it
    // off. The profile must outlive its use here.
    void SetFrameProfile(FrameProfile* profile) { profile_ = profile; }
    FrameProfile* GetFrameProfile() const { return profile_; }

    // What the cameras saw in the frame drawn last (written by the rendering, read by work done only for
    // the picture).
    SightRecord& Sight() { return sight_; }
    const SightRecord& Sight() const { return sight_; }

private:
    enum ListKind {
        kPendingFirstFrame = 0,
        kFrameList = 1,
        kAfterFrame = 2,
        kPhysicsStepList = 3,
        kImmediateUi = 4
    };
    static constexpr int kListKinds = 5;
    struct HookList {
        std::vector<Behaviour*> entries;
        size_t holes = 0;
        int iterating = 0;
    };
    struct StartupHook {
        int order;
        std::string name;
        std::function<void()> hook;
    };

    void ListAdd(ListKind kind, Behaviour& b);
    void ListRemove(ListKind kind, Behaviour& b);
    void Compact(ListKind kind);
    template <class F>
    void RunList(ListKind kind, const char* hook, F&& call);
    void RunPendingFirstFrames();
    void FixedStep();

    void EnableBehaviour(Behaviour& b);
    void DisableBehaviour(Behaviour& b);
    void Deactivate(SceneObject& o);
    void Activate(SceneObject& o);
    bool WakeBehaviours(SceneObject& o);
    void DestroyObjectNow(SceneObject& o);
    void Park(std::unique_ptr<SceneObject> copy, ObjectPool& pool);
    void ResetCopy(const SceneObject& src, SceneObject& dst, ObjectPool& pool);
    void DestroyBehaviourNow(Behaviour& b);
    void CallDestroyHooks(SceneObject& o);
    void MarkDestroying(SceneObject& o);
    void FlushDestroyQueue();
    void CountDownDestroys(float frameStep);
    // Every pooled copy ever made may wait out its life at once (spent bullets do): the countdowns keep
    // room for all of them, so that a steady frame never grows them.
    void KeepCountdownRoom(size_t newCopies);
    void Guard(Behaviour& b, const char* hook, const std::function<void()>& call);
    template <class F>
    void GuardFast(Behaviour& b, const char* hook, F&& call);
    void ReportException(Behaviour& b, const char* hook, const char* what);

    std::unique_ptr<Clock> clock_;
    TimeState time_;
    RoutineScheduler routines_;
    SceneManager scenes_;
    HookList lists_[kListKinds];
    std::vector<ObjectId> destroyQueue_;
    struct Countdown {
        ObjectId target;
        float secondsLeft;
        uint32_t listedAt;  // the behaviour's frameListedAt_: the order its own countdown would have run in
    };
    std::vector<Countdown> countdowns_;
    std::vector<Countdown> dueCountdowns_;
    uint32_t frameListings_ = 0;
    size_t pooledCopiesMade_ = 0;
    std::vector<ObjectId> destroying_;
    std::vector<EngineModule*> modules_;
    std::vector<StartupHook> startupHooks_;
    double fixedAccumulator_ = 0.0;
    FrameProfile* profile_ = nullptr;
    SightRecord sight_;
    std::uint64_t sceneVersion_ = 0;
    mutable CachedFind mainViewFind_;
    mutable std::vector<Ref<Behaviour>> switchedOnCameras_;
    std::vector<std::unique_ptr<ObjectPool>> pools_;
    Engine* previous_ = nullptr;
};

// --- free functions for game code ---
inline SceneObject* MakeCopy(const SceneObject& source, SceneObject* parent = nullptr) {
    return Engine::Current().MakeCopy(source, parent);
}
inline SceneObject* MakeCopy(const SceneObject& source, Vec3 position, Quat rotation,
                             SceneObject* parent = nullptr) {
    return Engine::Current().MakeCopy(source, parent, position, rotation);
}
inline SceneObject* MakeCopy(const ObjectTemplate& t, SceneObject* parent = nullptr) {
    return Engine::Current().MakeCopy(t.Root(), parent);
}
inline SceneObject* MakeCopy(const ObjectTemplate& t, Vec3 position, Quat rotation,
                             SceneObject* parent = nullptr) {
    return Engine::Current().MakeCopy(t.Root(), parent, position, rotation);
}
// Copies the template and returns the root's T.
template <class T>
T* MakeCopy(const TemplateRef<T>& t, SceneObject* parent = nullptr) {
    if (!t) return nullptr;
    return Engine::Current().MakeCopy(t.Get()->Root(), parent)->template GetBehaviour<T>();
}
template <class T>
T* MakeCopy(const TemplateRef<T>& t, Vec3 position, Quat rotation, SceneObject* parent = nullptr) {
    if (!t) return nullptr;
    return Engine::Current()
        .MakeCopy(t.Get()->Root(), parent, position, rotation)
        ->template GetBehaviour<T>();
}
// From the template's pool (see Engine::Spawn); returns the root's T.
template <class T>
T* Spawn(const TemplateRef<T>& t, SceneObject* parent = nullptr) {
    if (!t) return nullptr;
    SceneObject* o = Engine::Current().Spawn(t.Shared(), parent);
    return o ? o->template GetBehaviour<T>() : nullptr;
}
template <class T>
T* Spawn(const TemplateRef<T>& t, Vec3 position, Quat rotation, SceneObject* parent = nullptr) {
    if (!t) return nullptr;
    SceneObject* o = Engine::Current().Spawn(t.Shared(), parent, position, rotation);
    return o ? o->template GetBehaviour<T>() : nullptr;
}
inline SceneObject* Spawn(const std::shared_ptr<ObjectTemplate>& t, Vec3 position, Quat rotation,
                          SceneObject* parent = nullptr) {
    return t ? Engine::Current().Spawn(t, parent, position, rotation) : nullptr;
}
inline SceneObject* Spawn(const std::shared_ptr<ObjectTemplate>& t, SceneObject* parent = nullptr) {
    return t ? Engine::Current().Spawn(t, parent) : nullptr;
}
inline void Destroy(Object* target) {
    Engine::Current().Destroy(target);
}
inline void DestroyNow(Object* target) {
    Engine::Current().DestroyNow(target);
}
inline void MakePersistent(SceneObject& o) {
    Engine::Current().MakePersistent(o);
}
template <class T>
T* FindFirst() {
    return Engine::Current().FindFirst<T>();
}
template <class T>
std::vector<T*> FindAll() {
    return Engine::Current().FindAll<T>();
}

}  // namespace engine
