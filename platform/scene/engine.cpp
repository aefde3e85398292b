/*
 * Drives behaviours from creation to destruction and runs the frame that calls them. Waking a live
 * object runs OnCreate and then EnableBehaviour, which queues a behaviour for its first frame;
 * RunPendingFirstFrames moves it on to the frame, after-frame and physics lists that Tick walks.
 * Hooks may switch off or add behaviours while a list is being walked, so entries are nulled
 * rather than erased and compacted later. Destroy requests and expired countdowns share one queue
 * of ids, flushed near the end of Tick. MakeCopy builds and remaps a whole hierarchy before its
 * hooks run.
 */
#include "platform/scene/engine.hpp"

#include <algorithm>
#include <exception>

#include "platform/core/log.hpp"
#include "platform/scene/reference_report.hpp"

namespace engine {

namespace {
// The current engine: one of the engine's documented singletons (one Engine at a time).
Engine* g_engine = nullptr;
// The listIndex_ value of a behaviour that is not on the list in question.
constexpr uint32_t kNoIndex = ~0u;
// The hooks that have to wait for a first frame. A behaviour with none of them counts as started
// as soon as it is enabled.
constexpr uint32_t kFrameHooks = kHookFirstFrame | kHookFrame | kHookAfterFrame | kHookPhysicsStep;
}  // namespace

// The engine current until now is kept in previous_ before the body replaces it, and the
// destructor puts it back, so engines must be destroyed in the reverse order of their making.
Engine::Engine(std::unique_ptr<Clock> clock) : clock_(std::move(clock)), previous_(g_engine) {
    g_engine = this;
    time_.wallClockAtStart = clock_->WallClockStart();
    for (auto& l : lists_) l.entries.reserve(256);
    destroyQueue_.reserve(64);
    destroying_.reserve(64);
}

Engine::~Engine() {
    Shutdown();
    g_engine = previous_;
}

void Engine::Shutdown() {
    // Tear every scene down with its hooks, persistent place last, while this engine is still current.
    while (scenes_.LoadedCount() > 0) {
        // Index 0 is read afresh each round because the front entry is erased below, so scenes go
        // down in the order of the loaded list.
        Scene* s = scenes_.LoadedAt(0);
        scenes_.DestroyScene(*s);
        scenes_.loaded_.erase(scenes_.loaded_.begin());
    }
    for (auto& u : scenes_.unloads_) scenes_.DestroyScene(*u.scene);
    scenes_.unloads_.clear();
    scenes_.active_ = nullptr;
    scenes_.DestroyScene(scenes_.Persistent());
    // Last: the copies destroyed above were parked in them.
    pools_.clear();
}

Engine& Engine::Current() {
    return *g_engine;
}
bool Engine::HasCurrent() {
    return g_engine != nullptr;
}

void Engine::RemoveModule(EngineModule* module) {
    modules_.erase(std::remove(modules_.begin(), modules_.end(), module), modules_.end());
}

// ---------------------------------------------------------------------------------------------------
// Exceptions never leave a hook: they are logged with the behaviour's type, object and hook.

void Engine::ReportException(Behaviour& b, const char* hook, const char* what) {
    Log::Error("Exception in " + b.Type().name + "." + hook + " on '" + b.Obj().Name() + "': " + what);
}

// The form for callers that cannot see the GuardFast template, whose body exists in this source
// file alone.
void Engine::Guard(Behaviour& b, const char* hook, const std::function<void()>& call) {
    GuardFast(b, hook, call);
}

// Takes the callable as it is, so the hook passes build no std::function for each call. After an
// exception the pass simply goes on with the next behaviour.
template <class F>
void Engine::GuardFast(Behaviour& b, const char* hook, F&& call) {
    try {
        call();
    } catch (const MissingReference& e) {
        // Caught ahead of std::exception so that the log describes the missing reference instead
        // of just repeating what().
        ReportException(b, hook, DescribeMissingReference(b, e).c_str());
    } catch (const std::exception& e) {
        ReportException(b, hook, e.what());
    } catch (...) {
        ReportException(b, hook, "unknown exception");
    }
}

// ---------------------------------------------------------------------------------------------------
// Hook lists. Entries removed during a pass become holes and are compacted once nobody iterates.

void Engine::ListAdd(ListKind kind, Behaviour& b) {
    // Adding twice is harmless: a behaviour holds at most one entry per list, so enabling it again
    // cannot make a hook run twice in one pass.
    if (b.listIndex_[kind] != kNoIndex) return;
    // A serial number for joining the every-frame list. WaitOut stores it with the countdown, so
    // expired ones can later be sorted back into pass order.
    if (kind == kFrameList) b.frameListedAt_ = ++frameListings_;
    HookList& l = lists_[kind];
    b.listIndex_[kind] = static_cast<uint32_t>(l.entries.size());
    l.entries.push_back(&b);
}

// Leaves a hole instead of erasing: the other behaviours' stored indices stay right, and a pass
// that is walking this list neither skips nor repeats an entry.
void Engine::ListRemove(ListKind kind, Behaviour& b) {
    uint32_t i = b.listIndex_[kind];
    if (i == kNoIndex) return;
    lists_[kind].entries[i] = nullptr;
    ++lists_[kind].holes;
    b.listIndex_[kind] = kNoIndex;
}

void Engine::CollectImmediateUiHooks(std::vector<Ref<Behaviour>>& out) const {
    for (Behaviour* b : lists_[kImmediateUi].entries)
        if (b) out.emplace_back(b);
}

// Closes the holes without changing the order. The write position w never overtakes r, so nothing
// unread is overwritten: [A, null, B, null, C] becomes [A, B, C], with B's index going from 2 to 1
// and C's from 4 to 2. Must not run while the list is being walked, since entries move.
void Engine::Compact(ListKind kind) {
    HookList& l = lists_[kind];
    size_t w = 0;
    for (size_t r = 0; r < l.entries.size(); ++r) {
        Behaviour* b = l.entries[r];
        if (!b) continue;
        b->listIndex_[kind] = static_cast<uint32_t>(w);
        l.entries[w++] = b;
    }
    l.entries.resize(w);
    l.holes = 0;
}

template <class F>
void Engine::RunList(ListKind kind, const char* hook, F&& call) {
    HookList& l = lists_[kind];
    // The iterating count covers nested passes too: a list is compacted here only when no outer
    // pass holds an index into it.
    if (l.holes && !l.iterating) Compact(kind);
    ++l.iterating;
    // Behaviours added during the pass wait for the next one (they have not had their first frame).
    const size_t n = l.entries.size();
    // With a profile set, each hook's time is also summed by behaviour type. The after-frame pass
    // is left out and takes the plain loop below.
    if (profile_ && kind != kAfterFrame) {
        for (size_t i = 0; i < n; ++i) {
            Behaviour* b = l.entries[i];
            if (!b) continue;
            const TypeInfo& type = b->Type();  // read before the hook, which may destroy it
            const auto start = FrameProfile::Clock::now();
            GuardFast(*b, hook, [&] { call(*b); });
            profile_->AddType(type, FrameProfile::Clock::now() - start);
        }
    } else {
        for (size_t i = 0; i < n; ++i) {
            Behaviour* b = l.entries[i];
            if (!b) continue;
            GuardFast(*b, hook, [&] { call(*b); });
        }
    }
    --l.iterating;
}

void Engine::RunPendingFirstFrames() {
    HookList& l = lists_[kPendingFirstFrame];
    if (l.entries.empty()) return;
    ++l.iterating;
    // Behaviours that appear while first-frame hooks run get theirs in this same pass.
    for (size_t i = 0; i < l.entries.size(); ++i) {
        Behaviour* b = l.entries[i];
        if (!b) continue;
        // Taken off the list before the hook runs, so switching the behaviour off inside its own
        // hook finds no entry here to remove.
        l.entries[i] = nullptr;
        b->listIndex_[kPendingFirstFrame] = kNoIndex;
        if (!b->enabledState_) continue;
        // Set before the hook: a behaviour that switches itself off and on again inside
        // OnFirstFrame then goes straight to the frame lists instead of queueing for a second
        // first frame. The ListAdd calls below then find it listed and do nothing.
        b->started_ = true;
        if (b->hookMask_ & kHookFirstFrame) GuardFast(*b, "OnFirstFrame", [&] { b->OnFirstFrame(); });
        // A behaviour that its hook switched off joins nothing now. As started_ is set,
        // EnableBehaviour lists it directly when it is switched on again.
        if (!b->enabledState_ || b->destroying_) continue;
        // The mask is read again after the hook because WaitOut may have cleared these bits during
        // it; such a behaviour must stay off the passes.
        if (b->hookMask_ & kHookFrame) ListAdd(kFrameList, *b);
        if (b->hookMask_ & kHookAfterFrame) ListAdd(kAfterFrame, *b);
        if (b->hookMask_ & kHookPhysicsStep) ListAdd(kPhysicsStepList, *b);
    }
    --l.iterating;
    // Every entry is null by now, either removed or taken above, so the list can be emptied
    // without touching any stored index.
    l.entries.clear();
    l.holes = 0;
}

// ---------------------------------------------------------------------------------------------------
// Lifecycle.

void Engine::EnableBehaviour(Behaviour& b) {
    // enabledState_ is the state in effect, while enabled_ is the switch as set. It must be true
    // before the hook: if OnSwitchedOn turns the behaviour off, OnEnabledChanged sees a change
    // from on to off and disables it properly.
    b.enabledState_ = true;
    if (b.hookMask_ & kHookSwitchedOn) GuardFast(b, "OnSwitchedOn", [&] { b.OnSwitchedOn(); });
    if (!b.enabledState_ || b.destroying_) return;  // turned off again by its own hook
    // The interface hook needs no first frame: it runs from the next interface pass on.
    if (b.hookMask_ & kHookImmediateUi) ListAdd(kImmediateUi, b);
    // Not started yet: the frame, after-frame and physics lists wait until RunPendingFirstFrames
    // has had its turn, so OnFirstFrame comes before those hooks.
    if (!b.started_) {
        if (b.hookMask_ & kFrameHooks) {
            ListAdd(kPendingFirstFrame, b);
        } else {
            b.started_ = true;
        }
        return;
    }
    if (b.hookMask_ & kHookFrame) ListAdd(kFrameList, b);
    if (b.hookMask_ & kHookAfterFrame) ListAdd(kAfterFrame, b);
    if (b.hookMask_ & kHookPhysicsStep) ListAdd(kPhysicsStepList, b);
}

// Removes the behaviour from all lists, the pending one included, before telling it. started_ is
// left alone: one that has had its first frame does not get another when enabled again, and one
// that has not goes back to pending.
void Engine::DisableBehaviour(Behaviour& b) {
    b.enabledState_ = false;
    for (int k = 0; k < kListKinds; ++k) ListRemove(static_cast<ListKind>(k), b);
    if (b.hookMask_ & kHookSwitchedOff) GuardFast(b, "OnSwitchedOff", [&] { b.OnSwitchedOff(); });
}

void Engine::OnAttached(Behaviour& b) {
    NoteSceneChanged();
    SceneObject& o = b.Obj();
    if (!o.HooksLive()) return;  // wakes with its object
    // Marked before the call, so that if OnCreate causes this object to be woken, WakeBehaviours
    // does not run the creation hook a second time.
    b.created_ = true;
    if (b.hookMask_ & kHookOnCreate) GuardFast(b, "OnCreate", [&] { b.OnCreate(); });
    // Everything is checked again because OnCreate may have switched the behaviour or its object
    // off, or already caused it to be enabled.
    if (b.enabled_ && !b.enabledState_ && !b.destroying_ && o.HooksLive()) EnableBehaviour(b);
}

void Engine::OnEnabledChanged(Behaviour& b) {
    NoteSceneChanged();
    SceneObject& o = b.Obj();
    // A behaviour not yet created needs nothing here: enabled_ already holds the new value and is
    // read when its object wakes.
    if (!o.HooksLive() || !b.created_ || b.destroying_) return;
    if (b.enabled_ && !b.enabledState_) EnableBehaviour(b);
    if (!b.enabled_ && b.enabledState_) DisableBehaviour(b);
}

// Each behaviour's creation hook, then its enable hook, in attach order. False when a hook deactivated or
// destroyed the object, so the caller stops walking it.
bool Engine::WakeBehaviours(SceneObject& o) {
    // When hooks cannot run now, the behaviours are left untouched, yet an object active in the
    // tree still reports true. Activate can thus go on marking the children active without calling
    // anything.
    if (!o.HooksLive()) return o.activeInTree_;
    // Walked by index with the size read each time, since a hook may attach more behaviours and so
    // reallocate the vector.
    for (size_t i = 0; i < o.behaviours_.size(); ++i) {
        Behaviour& b = *o.behaviours_[i];
        if (b.destroying_) continue;
        if (!b.created_) {
            b.created_ = true;
            if (b.hookMask_ & kHookOnCreate) GuardFast(b, "OnCreate", [&] { b.OnCreate(); });
        }
        if (!o.HooksLive()) return false;
        if (b.enabled_ && !b.enabledState_ && !b.destroying_) EnableBehaviour(b);
        if (!o.HooksLive()) return false;
    }
    return true;
}

// For objects whose activeInTree_ is already set, such as a fresh copy. Parents wake before
// children, and the walk stops as soon as a child's hook deactivates this object.
void Engine::WakeTree(SceneObject& o) {
    if (!o.activeInTree_ || !WakeBehaviours(o)) return;
    for (size_t i = 0; i < o.children_.size(); ++i) {
        WakeTree(*o.children_[i]);
        if (!o.activeInTree_) return;
    }
}

// Unlike WakeTree this sets activeInTree_ itself, on the way down. A child whose own flag is off
// is passed over with all its descendants.
void Engine::Activate(SceneObject& o) {
    o.activeInTree_ = true;
    if (!WakeBehaviours(o)) return;
    for (size_t i = 0; i < o.children_.size(); ++i) {
        SceneObject& c = *o.children_[i];
        if (c.activeFlag_ && !c.activeInTree_) Activate(c);
        if (!o.activeInTree_) return;
    }
}

// The flag drops first, so the switch-off hooks already see the object inactive. enabled_ is not
// changed, which is how Activate later knows which behaviours to bring back.
void Engine::Deactivate(SceneObject& o) {
    o.activeInTree_ = false;
    for (size_t i = 0; i < o.behaviours_.size(); ++i) {
        Behaviour& b = *o.behaviours_[i];
        if (b.enabledState_) DisableBehaviour(b);
        // Deactivating an object abandons the routines of its behaviours (disabling one does not).
        routines_.StopAll(b);
    }
    for (size_t i = 0; i < o.children_.size(); ++i) {
        SceneObject& c = *o.children_[i];
        if (c.activeInTree_) Deactivate(c);
    }
}

void Engine::OnActiveChanged(SceneObject& o) {
    NoteSceneChanged();
    if (o.destroying_) return;
    // An object counts as active only when its own flag and its parent's state are both on.
    // Setting the flag under an inactive parent therefore gives now == false, equal to the current
    // state, and nothing runs; the parent's Activate picks the child up later.
    bool parentActive = o.parent_ ? o.parent_->activeInTree_ : true;
    bool now = o.activeFlag_ && parentActive;
    if (now == o.activeInTree_) return;
    if (now) {
        Activate(o);
    } else {
        Deactivate(o);
    }
}

// ---------------------------------------------------------------------------------------------------
// Destruction. Destroy() queues; the queue is flushed last in the frame, after rendering and the
// end-of-frame routines, so that everything that ran this frame saw a consistent world.

void Engine::Destroy(Object* target) {
    if (!target) return;
    // The id is queued rather than the pointer, so a target destroyed in the meantime, or queued
    // twice, no longer resolves at the flush and is passed by.
    destroyQueue_.push_back(target->Id());
}

void Engine::WaitOut(Behaviour& b, float seconds) {
    // One not in the pass yet (waiting before its first frame) would have joined it now.
    if (b.listIndex_[kFrameList] == kNoIndex) b.frameListedAt_ = ++frameListings_;
    // Clearing the mask bits matters as much as leaving the lists: both EnableBehaviour and
    // RunPendingFirstFrames go by the mask, and would otherwise put the behaviour back.
    b.hookMask_ &= ~(kHookFrame | kHookAfterFrame | kHookPhysicsStep);
    ListRemove(kFrameList, b);
    ListRemove(kAfterFrame, b);
    ListRemove(kPhysicsStepList, b);
    // The countdown targets the object, not the behaviour, and keeps the behaviour's place in the
    // every-frame order.
    countdowns_.push_back({b.Obj().Id(), seconds, b.frameListedAt_});
}

// Called with the number of copies newly made; the total only grows. With room for 100 and a 101st
// copy made, room is max(101, 150) = 150, so the next 49 copies cause no further move.
void Engine::KeepCountdownRoom(size_t newCopies) {
    pooledCopiesMade_ += newCopies;
    if (countdowns_.capacity() >= pooledCopiesMade_) return;
    // Grown by half again, as the vector itself would, so that copies made one by one cost few moves.
    const size_t room = std::max(pooledCopiesMade_, countdowns_.capacity() + countdowns_.capacity() / 2);
    countdowns_.reserve(room);
    // The due list gets the same room because all the countdowns may run out in one frame.
    dueCountdowns_.reserve(room);
}

// Runs right after the every-frame pass, so a WaitOut called from OnFrame already loses this
// frame's step. With 0.05 seconds left and steps of 0.02 the count goes 0.03, 0.01, -0.01 and is
// due in the third frame.
void Engine::CountDownDestroys(float frameStep) {
    for (size_t i = 0; i < countdowns_.size();) {
        Countdown& c = countdowns_[i];
        c.secondsLeft -= frameStep;
        if (c.secondsLeft > 0.0f) {
            ++i;
            continue;
        }
        dueCountdowns_.push_back(c);
        // The last countdown fills the gap, so removal costs no shifting. i stays where it is,
        // because the entry moved in has not been counted down yet. The order this loses is
        // restored by the sort below.
        c = countdowns_.back();
        countdowns_.pop_back();
    }
    if (dueCountdowns_.empty()) return;
    // In the order the every-frame pass would have reached them (the count wraps, so by difference).
    std::sort(dueCountdowns_.begin(), dueCountdowns_.end(), [](const Countdown& a, const Countdown& b) {
        // The unsigned difference read as signed survives the wrap: 0xFFFFFFFF against 1 gives -2,
        // so the older listing still comes first. This holds while the two are less than 2^31
        // listings apart.
        return static_cast<int32_t>(a.listedAt - b.listedAt) < 0;
    });
    // Joins the ordinary queue, so these objects go in this frame's FlushDestroyQueue, after
    // rendering.
    for (const Countdown& c : dueCountdowns_) destroyQueue_.push_back(c.target);
    dueCountdowns_.clear();
}

void Engine::DestroyNow(Object* target) {
    if (!target) return;
    if (auto* o = dynamic_cast<SceneObject*>(target)) {
        DestroyObjectNow(*o);
    } else if (auto* b = dynamic_cast<Behaviour*>(target)) {
        DestroyBehaviourNow(*b);
    } else {
        Log::Error("DestroyNow: this kind of object cannot be destroyed");
    }
}

// Marks the whole subtree before any OnDestroyed hook runs. A hook that calls DestroyNow on any
// part of it then returns early instead of destroying it a second time.
void Engine::MarkDestroying(SceneObject& o) {
    NoteSceneChanged();
    o.destroying_ = true;
    for (auto& b : o.behaviours_) b->destroying_ = true;
    for (auto& c : o.children_) MarkDestroying(*c);
}

void Engine::CallDestroyHooks(SceneObject& o) {
    for (size_t i = 0; i < o.behaviours_.size(); ++i) {
        Behaviour& b = *o.behaviours_[i];
        // A behaviour whose creation hook was never due, for example on an object that stayed
        // inactive, gets no destruction hook either.
        if (b.created_ && (b.hookMask_ & kHookDestroyed))
            GuardFast(b, "OnDestroyed", [&] { b.OnDestroyed(); });
    }
    for (size_t i = 0; i < o.children_.size(); ++i) CallDestroyHooks(*o.children_[i]);
}

void Engine::DestroyObjectNow(SceneObject& o) {
    NoteSceneChanged();
    // Stops repeated calls from within the hooks below, and keeps the object trees that serve as
    // copy sources from being destroyed here.
    if (o.destroying_ || o.prototype_) return;
    bool wasLive = o.activeInTree_ && o.scene_ && !o.scene_->loading_;
    if (wasLive) Deactivate(o);  // disable hooks and routines, parents first
    MarkDestroying(o);
    // Deactivate reaches just the active part of the tree, and is skipped altogether for an object
    // that was not live. This walk stops the routines of every behaviour in the subtree, including
    // those that a switch-off hook may have started.
    std::function<void(SceneObject&)> stopAll = [&](SceneObject& x) {
        for (auto& b : x.behaviours_) routines_.StopAll(*b);
        for (auto& c : x.children_) stopAll(*c);
    };
    stopAll(o);
    CallDestroyHooks(o);
    // Detach and free (or park, for a spawned copy): the generation bump in ~Object (or in the pool's
    // RenewId) makes every Ref to the subtree absent.
    std::unique_ptr<SceneObject> owned;
    // Ownership is taken out of the parent or scene first, so neither lists the object any longer
    // while it is freed or parked.
    if (o.parent_) {
        auto& siblings = o.parent_->children_;
        auto it = std::find_if(siblings.begin(), siblings.end(), [&](auto& p) { return p.get() == &o; });
        if (it != siblings.end()) {
            owned = std::move(*it);
            siblings.erase(it);
        }
    } else if (o.scene_) {
        owned = o.scene_->TakeRoot(&o);
    }
    // A spawned copy is kept for reuse. The pool reference is read before the move, since owned is
    // empty afterwards.
    if (owned && owned->pool_) {
        ObjectPool& pool = *owned->pool_;
        Park(std::move(owned), pool);
        return;
    }
    owned.reset();
}

void Engine::DestroyBehaviourNow(Behaviour& b) {
    NoteSceneChanged();
    if (b.destroying_) return;
    // Set ahead of the hooks, so a hook that destroys this same behaviour again returns at the
    // check above.
    b.destroying_ = true;
    if (b.enabledState_) DisableBehaviour(b);
    routines_.StopAll(b);
    if (b.created_ && (b.hookMask_ & kHookDestroyed)) GuardFast(b, "OnDestroyed", [&] { b.OnDestroyed(); });
    auto& list = b.Obj().behaviours_;
    // Looked up after the hooks have run, because they may have added or removed behaviours and
    // shifted its position. Erasing the entry frees the behaviour.
    auto it = std::find_if(list.begin(), list.end(), [&](auto& p) { return p.get() == &b; });
    if (it != list.end()) list.erase(it);
}

void Engine::FlushDestroyQueue() {
    // OnDestroyed hooks may queue more; keep going until the queue is empty.
    for (int round = 0; round < 16 && !destroyQueue_.empty(); ++round) {
        // Swapping hands the queued ids over and leaves an empty queue with its storage kept.
        // Hooks can then queue more through Destroy while this batch is walked; those form the
        // next round. After 16 rounds, whatever is still queued waits for the next flush.
        destroying_.clear();
        destroying_.swap(destroyQueue_);
        for (ObjectId id : destroying_)
            if (Object* o = ObjectRegistry::Resolve(id)) DestroyNow(o);
    }
    destroying_.clear();
}

void Engine::MakePersistent(SceneObject& object) {
    NoteSceneChanged();
    // Scenes own whole hierarchies by their root, so asking for a child moves everything up to its
    // root along with it.
    SceneObject* root = object.Root();
    if (root->prototype_ || !root->scene_ || root->scene_ == &scenes_.Persistent()) return;
    std::unique_ptr<SceneObject> owned = root->scene_->TakeRoot(root);
    if (owned) scenes_.Persistent().AddRoot(std::move(owned));
}

// ---------------------------------------------------------------------------------------------------
// MakeCopy: build the whole copy first, remap references into it, then wake it.

namespace {
// Copies a single object with its behaviours, not its children; MakeCopy's copyChildren does the
// descent. The behaviours made are appended to made, so their fields can be remapped later.
std::unique_ptr<SceneObject> CloneTree(const SceneObject& src, SceneObject* parent, Scene* scene,
                                       RemapTable& map, std::vector<Behaviour*>& made,
                                       std::unique_ptr<SceneObject> (*make)(std::string, Scene*,
                                                                            SceneObject*)) {
    std::unique_ptr<SceneObject> copy = make(src.Name(), scene, parent);
    // Objects and behaviours both enter the map as source id to copy id, which lets references
    // inside the source be turned into references inside the copy.
    map.Add(src.Id(), copy->Id());
    copy->SetTag(src.Tag());
    copy->SetLayer(src.Layer());
    copy->SetFlags(src.Flags());
    copy->SetLocalPositionAndRotation(src.LocalPosition(), src.LocalRotation());
    copy->SetLocalScale(src.LocalScale());
    for (size_t i = 0; i < src.BehaviourCount(); ++i) {
        const Behaviour* b = src.BehaviourAt(i);
        const TypeInfo& type = b->Type();
        // A type without a create function cannot be built, so its behaviour is left out of the
        // copy.
        if (!type.create) continue;
        Behaviour* nb = copy->AddBehaviour(type);  // pending: no hooks yet
        nb->SetEnabled(b->Enabled());
        // Reflected fields alone are carried over; other members keep what creation gave them.
        // References copied here still point into the source until MakeCopy remaps them.
        for (const FieldInfo& f : type.fields) f.type->Copy(f.Address(nb), f.Address(b));
        map.Add(b->Id(), nb->Id());
        made.push_back(nb);
    }
    return copy;
}
}  // namespace

SceneObject* Engine::MakeCopy(const SceneObject& source, SceneObject* parent, std::optional<Vec3> position,
                              std::optional<Quat> rotation) {
    // A copy lives in its parent's scene; without a parent it goes to the active scene, or to the
    // persistent place when none is active.
    Scene* scene =
        parent ? parent->scene_ : (scenes_.ActiveScene() ? scenes_.ActiveScene() : &scenes_.Persistent());
    RemapTable map;
    std::vector<Behaviour*> made;
    auto make = [](std::string name, Scene* s, SceneObject* p) {
        std::unique_ptr<SceneObject> o(new SceneObject(std::move(name), s, p, false));
        o->pending_ = true;
        return o;
    };

    // Pass one: the copy, object by object, with every behaviour and its field values.
    std::function<void(const SceneObject&, SceneObject&)> copyChildren = [&](const SceneObject& src,
                                                                             SceneObject& dst) {
        for (size_t i = 0; i < src.ChildCount(); ++i) {
            const SceneObject& child = *src.Child(i);
            std::unique_ptr<SceneObject> c = CloneTree(child, &dst, scene, map, made, make);
            c->activeFlag_ = child.activeFlag_;
            SceneObject& ref = *c;
            dst.children_.push_back(std::move(c));
            copyChildren(child, ref);
        }
    };
    std::unique_ptr<SceneObject> root = CloneTree(source, parent, scene, map, made, make);
    root->activeFlag_ = source.activeFlag_;
    root->SetName(source.Name());
    copyChildren(source, *root);
    map.Seal();
    // Remapping waits until the whole tree is built, because a field near the top may refer to an
    // object that is copied last.
    for (Behaviour* b : made)
        for (const FieldInfo& f : b->Type().fields) f.type->Remap(f.Address(b), map);

    // Place it.
    SceneObject* raw = root.get();
    // The source may sit deep in a hierarchy while its copy becomes a root, so the local values
    // copied earlier would put it elsewhere. It takes the source's world pose and scale instead. A
    // prototype keeps its own local values.
    if (!parent && !source.prototype_) {
        raw->SetLocalPositionAndRotation(source.Position(), source.Rotation());
        raw->SetLocalScale(source.WorldScale());
    }
    if (parent) {
        parent->children_.push_back(std::move(root));
    } else {
        scene->AddRoot(std::move(root));
    }
    // A given pose overrides the copied one, and is set before any hook, so that OnCreate already
    // finds the copy in its final place.
    if (position) raw->SetPosition(*position);
    if (rotation) raw->SetRotation(*rotation);

    // Pass two, still inside this call: active flags, then creation and enable hooks in hierarchy order.
    std::function<void(SceneObject&)> settle = [&](SceneObject& o) {
        // Parents settle before children, since a child's state is worked out from its parent's.
        // The whole subtree is settled before WakeTree, so the first hook already sees the right
        // active state on every object below it.
        o.pending_ = false;
        o.activeInTree_ = o.activeFlag_ && (!o.parent_ || o.parent_->activeInTree_);
        for (auto& c : o.children_) settle(*c);
    };
    settle(*raw);
    NoteSceneChanged();
    WakeTree(*raw);
    return raw;
}

// ---------------------------------------------------------------------------------------------------
// Finding.

void Engine::VisitActive(const std::function<bool(SceneObject&)>& visit) const {
    // Returning true means carry on and false ends the whole visit. An inactive object counts as
    // carry on, but its descendants are skipped, as they cannot be active either.
    std::function<bool(SceneObject&)> walk = [&](SceneObject& o) {
        if (!o.activeInTree_ || o.destroying_) return true;
        if (!visit(o)) return false;
        for (size_t i = 0; i < o.children_.size(); ++i)
            if (!walk(*o.children_[i])) return false;
        return true;
    };
    auto& self = const_cast<Engine&>(*this);
    Scene& persistent = self.scenes_.Persistent();
    for (size_t i = 0; i < persistent.RootCount(); ++i)
        if (!walk(*persistent.Root(i))) return;
    for (size_t s = 0; s < scenes_.LoadedCount(); ++s) {
        Scene* scene = scenes_.LoadedAt(s);
        for (size_t i = 0; i < scene->RootCount(); ++i)
            if (!walk(*scene->Root(i))) return;
    }
}

std::vector<SceneObject*> Engine::FindAllTagged(std::string_view tag) const {
    std::vector<SceneObject*> found;
    VisitActive([&](SceneObject& o) {
        if (o.HasTag(tag)) found.push_back(&o);
        return true;
    });
    return found;
}

SceneObject* Engine::FindTagged(std::string_view tag) const {
    SceneObject* found = nullptr;
    VisitActive([&](SceneObject& o) {
        if (o.HasTag(tag)) found = &o;
        // Returning false at the first match ends the walk, so the result is the first in find
        // order, or null when nothing active has the tag.
        return found == nullptr;
    });
    return found;
}

// ---------------------------------------------------------------------------------------------------
// Start-up and the frame.

void Engine::AddStartupHook(int order, std::string name, std::function<void()> hook) {
    startupHooks_.push_back({order, std::move(name), std::move(hook)});
}

void Engine::Boot() {
    // Stable, so hooks with the same order run in the order they were added.
    std::stable_sort(startupHooks_.begin(), startupHooks_.end(),
                     [](const StartupHook& a, const StartupHook& b) { return a.order < b.order; });
    for (auto& h : startupHooks_) {
        // Each hook has its own guard: one that throws is logged by name, and the rest still run
        // and the first scene still loads.
        try {
            h.hook();
        } catch (const std::exception& e) {
            Log::Error("Exception in start-up hook " + h.name + ": " + e.what());
        }
    }
    if (scenes_.BuildListCount() > 0) scenes_.LoadSceneNow(0);
}

void Engine::NotifySceneLoaded(Scene& scene) {
    NoteSceneChanged();
    for (EngineModule* m : modules_) {
        try {
            m->OnSceneLoaded(scene);
        } catch (const std::exception& e) {
            Log::Error("Exception in engine module while loading '" + scene.Path() + "': " + e.what());
        }
    }
}

void Engine::NotifySceneUnloaded(int buildIndex) {
    NoteSceneChanged();
    for (EngineModule* m : modules_) m->OnSceneUnloaded(buildIndex);
}

// Makes the same call on each module in the order they were added, going by index so that a module
// added during the pass is reached too. The try sits inside the loop, so an exception from one
// does not keep the call from the others.
#define ARENA_MODULES(call)                                                     \
    for (size_t mi = 0; mi < modules_.size(); ++mi) {                           \
        try {                                                                   \
            modules_[mi]->call;                                                 \
        } catch (const std::exception& e) {                                     \
            Log::Error(std::string("Exception in engine module: ") + e.what()); \
        }                                                                       \
    }

// Times the statement into the frame profile's phase when one is set.
#define ARENA_PHASE(phase, statement)                                                  \
    do {                                                                               \
        if (profile_) {                                                                \
            const auto phaseStart = FrameProfile::Clock::now();                        \
            statement;                                                                 \
            profile_->Add(FramePhase::phase, FrameProfile::Clock::now() - phaseStart); \
        } else {                                                                       \
            statement;                                                                 \
        }                                                                              \
    } while (false)

void Engine::FixedStep() {
    time_.inPhysicsStep = true;
    time_.physicsTime += time_.physicsStep;
    // During a step the routines measure time by the physics clock; Tick sets the game clock back
    // once the steps are done.
    routines_.SetClock(time_.physicsTime, time_.realSeconds, time_.frameCount);
    ARENA_PHASE(PhysicsSync, ARENA_MODULES(OnPhysicsSyncIn()));
    ARENA_PHASE(PhysicsSteps,
                RunList(kPhysicsStepList, "OnPhysicsStep", [](Behaviour& b) { b.OnPhysicsStep(); }));
    // Simulation follows the OnPhysicsStep hooks, so what they change counts in this same step;
    // routines waiting for a fixed step resume after it.
    ARENA_PHASE(PhysicsSimulate, ARENA_MODULES(OnPhysicsSimulate(time_.physicsStep)));
    ARENA_PHASE(Routines, routines_.ResumeFixedWaits());
    time_.inPhysicsStep = false;
}

void Engine::Tick() {
    double dt = clock_->NextFrame();
    time_.realFrameStep = static_cast<float>(dt);
    // The cap comes before the scale. With a dt of 0.5, a cap of 0.1 and a scale of 0.5, game time
    // moves by 0.05, while the unscaled and real clocks below move by the full 0.5.
    time_.frameStep = static_cast<float>(std::min<double>(dt, time_.maxFrameStep) * time_.timeScale);
    time_.gameTime += time_.frameStep;
    time_.unscaledGameTime += dt;
    time_.realSeconds += dt;
    ++time_.frameCount;
    routines_.SetClock(time_.gameTime, time_.realSeconds, time_.frameCount);

    // 0. Scene loads and unloads requested earlier complete here (their hooks run in this frame).
    ARENA_PHASE(Scenes, scenes_.Process());
    // 1-2. Input, then the interface's pointer events.
    ARENA_PHASE(Input, ARENA_MODULES(OnInput()));
    ARENA_PHASE(InterfaceEvents, ARENA_MODULES(OnInterfaceEvents()));
    // 3. First-frame hooks of behaviours that appeared since the last frame.
    ARENA_PHASE(FirstFrames, RunPendingFirstFrames());
    // 4. Physics steps for the scaled time accumulated, at most a capped number.
    fixedAccumulator_ += time_.frameStep;
    int steps = 0;
    // With a step of 0.02 and frames of 0.05, the first frame runs two steps and carries 0.01
    // over, and the next has 0.06 and runs three. The small tolerance keeps rounding from putting
    // off a step that is due.
    while (fixedAccumulator_ + 1e-7 >= time_.physicsStep && steps < time_.maxPhysicsStepsPerFrame) {
        fixedAccumulator_ -= time_.physicsStep;
        FixedStep();
        ++steps;
    }
    // A full step still owed here means the cap ended the loop. Carrying the debt over would make
    // the following frames run at the cap as well.
    if (fixedAccumulator_ >= time_.physicsStep) fixedAccumulator_ = 0.0;  // too far behind: drop it
    routines_.SetClock(time_.gameTime, time_.realSeconds, time_.frameCount);
    // 5. First-frame hooks of behaviours made during the physics steps.
    ARENA_PHASE(FirstFrames, RunPendingFirstFrames());
    // 6. Every-frame hooks.
    ARENA_PHASE(Frame, RunList(kFrameList, "OnFrame", [](Behaviour& b) { b.OnFrame(); });
                CountDownDestroys(time_.frameStep));
    // 7-8. Behaviour trees, then the navigation crowd.
    ARENA_PHASE(BehaviourTrees, ARENA_MODULES(OnBehaviourTrees()));
    ARENA_PHASE(Navigation, ARENA_MODULES(OnNavigation(time_.frameStep)));
    // 9. Routines waiting for a frame, game time, real time or a condition.
    ARENA_PHASE(Routines, routines_.ResumeFrameWaits());
    // 10-11. Tweens, then animation and its IK pass.
    ARENA_PHASE(Tweens, ARENA_MODULES(OnTweens()));
    ARENA_PHASE(Animation, ARENA_MODULES(OnAnimation()));
    // 12. After-every-frame hooks.
    ARENA_PHASE(AfterFrame, RunList(kAfterFrame, "OnAfterFrame", [](Behaviour& b) { b.OnAfterFrame(); }));
    // 13. Rendering and the immediate-mode interface.
    ARENA_PHASE(Render, ARENA_MODULES(OnRender()));
    ARENA_PHASE(ImmediateUi, ARENA_MODULES(OnImmediateUi()));
    // 14. Routines waiting for the end of the frame.
    ARENA_PHASE(FrameEnd, routines_.ResumeEndOfFrame());
    // 15. Deferred destruction, last.
    ARENA_PHASE(Destroy, FlushDestroyQueue());
    // Tidies up after the flush, which leaves many of the holes. The list's offset in the array is
    // its ListKind.
    for (auto& l : lists_)
        if (l.holes && !l.iterating) Compact(static_cast<ListKind>(&l - lists_));
    if (profile_) profile_->CountFrame();
}

#undef ARENA_PHASE
#undef ARENA_MODULES

// Targets are gathered first and called afterwards, because a hook may change the hierarchy being
// walked. The Refs are resolved again just before each call, so a behaviour destroyed or switched
// off by an earlier hook is skipped.
void Engine::SendFocusChanged(bool focused) {
    std::vector<Ref<Behaviour>> targets;
    VisitActive([&](SceneObject& o) {
        for (size_t i = 0; i < o.BehaviourCount(); ++i)
            if (o.BehaviourAt(i)->HasHook(kHookFocusChanged)) targets.emplace_back(o.BehaviourAt(i));
        return true;
    });
    for (auto& r : targets)
        if (Behaviour* b = r.Get(); b && b->IsLive())
            GuardFast(*b, "OnFocusChanged", [&] { b->OnFocusChanged(focused); });
    for (size_t mi = 0; mi < modules_.size(); ++mi) {
        try {
            modules_[mi]->OnFocusChanged(focused);
        } catch (const std::exception& e) {
            Log::Error(std::string("Exception in engine module: ") + e.what());
        }
    }
}

// Gathers and then calls, as SendFocusChanged does. Behaviours hear of quitting before the
// modules, so their hooks run before any module has handled OnQuit.
void Engine::SendQuit() {
    std::vector<Ref<Behaviour>> targets;
    VisitActive([&](SceneObject& o) {
        for (size_t i = 0; i < o.BehaviourCount(); ++i)
            if (o.BehaviourAt(i)->HasHook(kHookQuit)) targets.emplace_back(o.BehaviourAt(i));
        return true;
    });
    for (auto& r : targets)
        if (Behaviour* b = r.Get(); b && b->IsLive()) GuardFast(*b, "OnQuit", [&] { b->OnQuit(); });
    for (size_t mi = 0; mi < modules_.size(); ++mi) {
        try {
            modules_[mi]->OnQuit();
        } catch (const std::exception& e) {
            Log::Error(std::string("Exception in engine module: ") + e.what());
        }
    }
}

}  // namespace engine
