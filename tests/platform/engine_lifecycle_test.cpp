/*
 * Drives the engine tick by tick and checks which behaviour hooks run, in what order and how
 * often. Recorder behaviours append entries such as "a.OnFrame" to one shared trace, which the
 * fixture clears at the start and the tests clear between steps to isolate the next tick. Small
 * behaviours defined here create objects, throw or note calls from inside a hook. The expected
 * counts rest on ticks of 1/60 s and physics steps of 0.02 s of scaled time.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/engine_fixture.hpp"

using namespace engine;
using test::Recorder;

namespace {

class Lifecycle : public test::EngineFixture {
protected:
    // The trace belongs to Recorder and not to the fixture, so entries of an earlier test must be
    // dropped here.
    Lifecycle() { Recorder::Trace().clear(); }
    std::vector<std::string>& trace = Recorder::Trace();
};

// Keeps the entries that end in suffix, in their order. The length is checked first because the
// subtraction would wrap for an entry shorter than the suffix. A suffix of "Frame" would match
// OnFirstFrame, OnFrame and OnAfterFrame alike, so callers pass the full hook name.
std::vector<std::string> Only(const std::vector<std::string>& t, const std::string& suffix) {
    std::vector<std::string> out;
    for (auto& s : t)
        if (s.size() >= suffix.size() && s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0)
            out.push_back(s);
    return out;
}

// Creates one child from inside OnFrame; the flag keeps later frames from adding more.
struct Spawner : Behaviour {
    ARENA_BEHAVIOUR(Spawner, Behaviour)
public:
    bool done = false;
    void OnFrame() override {
        if (done) return;
        done = true;
        SceneObject::Create("child")->AddBehaviour<Recorder>();
    }
};

// Creates its object in the first physics step only, as n is 0 just once.
struct SpawnInFixed : Behaviour {
    ARENA_BEHAVIOUR(SpawnInFixed, Behaviour)
public:
    int n = 0;
    void OnPhysicsStep() override {
        if (n++ == 0) SceneObject::Create("made")->AddBehaviour<Recorder>();
    }
};

struct Thrower : Behaviour {
    ARENA_BEHAVIOUR(Thrower, Behaviour)
public:
    void OnFrame() override { throw std::runtime_error("boom"); }
};

// Overrides a single hook, even with an empty body, so its hook mask should hold exactly that one
// bit.
struct OnlyStart : Behaviour {
    ARENA_BEHAVIOUR(OnlyStart, Behaviour)
public:
    void OnFirstFrame() override {}
};

struct Listener : Behaviour {
    ARENA_BEHAVIOUR(Listener, Behaviour)
public:
    std::vector<std::string> got;
    void OnFocusChanged(bool f) override { got.push_back(f ? "focus" : "blur"); }
    void OnQuit() override { got.push_back("quit"); }
};

}  // namespace

TEST_F(Lifecycle, HooksRunInFrameOrder) {
    SceneObject* a = SceneObject::Create("a");
    a->AddBehaviour<Recorder>();
    // Adding a behaviour to an active object runs both hooks inside the call, before any tick.
    EXPECT_EQ(trace, (std::vector<std::string>{"a.OnCreate", "a.OnSwitchedOn"}));
    trace.clear();
    engine.Tick();  // 1/60 s: no physics step yet
    EXPECT_EQ(trace, (std::vector<std::string>{"a.OnFirstFrame", "a.OnFrame", "a.OnAfterFrame"}));
    trace.clear();
    engine.Tick();  // 2/60 s > 0.02: one physics step, before OnFrame
    EXPECT_EQ(trace, (std::vector<std::string>{"a.OnPhysicsStep", "a.OnFrame", "a.OnAfterFrame"}));
}

TEST_F(Lifecycle, PhysicsStepsFollowScaledTime) {
    SceneObject::Create("a")->AddBehaviour<Recorder>();
    engine.RunFrames(60);  // one second: 50 steps of 0.02
    EXPECT_EQ(Only(trace, "OnPhysicsStep").size(), 50u);
    trace.clear();
    // At half speed 60 frames give 0.5 s of scaled time, which is 25 steps of 0.02.
    Time::SetTimeScale(0.5f);
    engine.RunFrames(60);
    EXPECT_EQ(Only(trace, "OnPhysicsStep").size(), 25u);
    trace.clear();
    // With time stopped no physics step falls due, yet OnFrame still runs once in each of the 10
    // frames.
    Time::SetTimeScale(0.0f);
    engine.RunFrames(10);
    EXPECT_EQ(Only(trace, "OnPhysicsStep").size(), 0u);
    EXPECT_EQ(Only(trace, ".OnFrame").size(), 10u);
}

TEST_F(Lifecycle, ObjectMadeDuringUpdateStartsNextFrameBeforeItsUpdate) {
    SceneObject::Create("spawner")->AddBehaviour<Spawner>();
    engine.Tick();
    // Made during OnFrame: awake at once, no OnFrame this frame; OnFirstFrame comes first thing next frame.
    EXPECT_EQ(Only(trace, "OnFirstFrame").size(), 0u);
    EXPECT_EQ(Only(trace, ".OnFrame").size(), 0u);
    trace.clear();
    engine.Tick();
    ASSERT_GE(trace.size(), 2u);
    EXPECT_EQ(trace[0], "child.OnFirstFrame");
}

TEST_F(Lifecycle, FirstFrameHookPrecedesFirstPhysicsStep) {
    SceneObject::Create("s")->AddBehaviour<SpawnInFixed>();
    engine.RunFrames(2);  // the second frame has the first physics step
    // Adding the recorder put made.OnCreate and made.OnSwitchedOn at trace[0] and trace[1], so the
    // hooks of the frame itself begin at index 2.
    auto starts = Only(trace, "OnFirstFrame");
    ASSERT_EQ(starts.size(), 1u);
    // Made during a physics step: OnFirstFrame runs after the steps, before that frame's OnFrame.
    EXPECT_EQ(trace[2], "made.OnFirstFrame");
    EXPECT_EQ(trace[3], "made.OnFrame");
}

TEST_F(Lifecycle, InactiveObjectWakesAtFirstActivation) {
    SceneObject* o = SceneObject::Create("o");
    // Switched off before the behaviour is added, so even OnCreate has to wait for the first
    // activation.
    o->SetActive(false);
    Recorder* r = o->AddBehaviour<Recorder>();
    engine.Tick();
    EXPECT_TRUE(trace.empty());
    o->SetActive(true);
    EXPECT_EQ(trace, (std::vector<std::string>{"o.OnCreate", "o.OnSwitchedOn"}));
    // Going off and on again repeats only the switch hooks: OnCreate stays at one, OnSwitchedOn
    // reaches two.
    o->SetActive(false);
    o->SetActive(true);
    EXPECT_EQ(Only(trace, "OnCreate").size(), 1u);
    EXPECT_EQ(Only(trace, "OnSwitchedOn").size(), 2u);
    EXPECT_EQ(Only(trace, "OnSwitchedOff").size(), 1u);
    r->SetEnabled(false);
    trace.clear();
    engine.Tick();
    EXPECT_TRUE(trace.empty());  // disabled: no OnFirstFrame, OnFrame or OnAfterFrame
    // OnFirstFrame was held back while the behaviour was disabled, not dropped, so it runs in the
    // first tick after enabling.
    r->SetEnabled(true);
    engine.Tick();
    EXPECT_EQ(Only(trace, "OnFirstFrame").size(), 1u);
}

// An object's own flag and its state in the tree are separate. Switching the parent off leaves the
// child's flag set but makes it inactive in the tree, and the child's behaviours get
// OnSwitchedOff.
TEST_F(Lifecycle, ChildOfInactiveParentIsInactiveInHierarchy) {
    SceneObject* parent = SceneObject::Create("p");
    SceneObject* child = parent->CreateChild("c");
    child->AddBehaviour<Recorder>();
    trace.clear();
    parent->SetActive(false);
    EXPECT_FALSE(child->ActiveInTree());
    EXPECT_TRUE(child->ActiveFlag());
    EXPECT_EQ(trace, (std::vector<std::string>{"c.OnSwitchedOff"}));
    parent->SetActive(true);
    EXPECT_TRUE(child->ActiveInTree());
}

TEST_F(Lifecycle, DestroyIsDeferredToTheEndOfTheFrame) {
    SceneObject* o = SceneObject::Create("o");
    o->AddBehaviour<Recorder>();
    SceneObject* child = o->CreateChild("kid");
    Ref<SceneObject> ref(o), childRef(child);
    engine.Tick();
    trace.clear();
    // Destroy only marks the object: it still gets all hooks of the next tick, then OnSwitchedOff
    // and OnDestroyed, and its child goes with it. That tick is the second one, so a physics step
    // is part of the expected trace.
    Destroy(o);
    EXPECT_TRUE(ref);  // still alive until the end of the frame
    engine.Tick();
    EXPECT_FALSE(ref);
    EXPECT_FALSE(childRef);
    EXPECT_FALSE(ref.IsEmpty());  // the plain reference test still says "set"
    EXPECT_EQ(trace, (std::vector<std::string>{"o.OnPhysicsStep", "o.OnFrame", "o.OnAfterFrame",
                                               "o.OnSwitchedOff", "o.OnDestroyed"}));
}

TEST_F(Lifecycle, RootsLeavingFromEitherEndOrTheMiddleLeaveTheRestInOrder) {
    std::vector<SceneObject*> made;
    for (int i = 0; i < 9; ++i) made.push_back(SceneObject::Create("r" + std::to_string(i)));
    // Roots that were in the boot scene before this test are skipped when the rest is listed.
    const size_t before = boot->RootCount() - made.size();
    // Takes the front, the back and the middle, then the new front and the new back. Of r0 to r8
    // this leaves r2, r3, r5 and r6, which must keep their order.
    for (size_t i : {size_t{0}, size_t{8}, size_t{4}, size_t{1}, size_t{7}}) Destroy(made[i]);
    engine.Tick();
    std::vector<std::string> left;
    for (size_t i = before; i < boot->RootCount(); ++i) left.push_back(boot->Root(i)->Name());
    EXPECT_EQ(left, (std::vector<std::string>{"r2", "r3", "r5", "r6"}));
}

TEST_F(Lifecycle, DestroyingABehaviourLeavesItsObject) {
    SceneObject* o = SceneObject::Create("o");
    Recorder* r = o->AddBehaviour<Recorder>();
    Ref<Recorder> ref(r);
    // Unlike Destroy this takes effect at once, so the checks need no tick.
    DestroyNow(r);
    EXPECT_FALSE(ref);
    EXPECT_EQ(o->GetBehaviour<Recorder>(), nullptr);
    EXPECT_EQ(o->BehaviourCount(), 0u);
}

TEST_F(Lifecycle, UnloadedSceneMakesItsObjectsAbsent) {
    // Loading only starts here; the scene is there after the next tick.
    auto op = engine.Scenes().BeginLoad(1);
    EXPECT_FALSE(op->isDone);
    engine.Tick();
    ASSERT_TRUE(op->isDone);
    Scene* level = engine.Scenes().SceneAtBuildIndex(1);
    ASSERT_NE(level, nullptr);
    SceneObject* o = level->CreateRoot("levelObject");
    Recorder* r = o->AddBehaviour<Recorder>();
    Ref<Recorder> ref(r);
    // The scene drops out of the lookup at once, but its objects live until the tick that
    // completes the unload. A reference held from outside then tests false.
    auto unload = engine.Scenes().BeginUnload(level);
    EXPECT_EQ(engine.Scenes().SceneAtBuildIndex(1), nullptr);  // no longer among the loaded
    EXPECT_TRUE(ref);
    engine.Tick();
    EXPECT_TRUE(unload->isDone);
    EXPECT_FALSE(ref);
}

TEST_F(Lifecycle, ExceptionsInHooksAreLoggedAndTheFrameGoesOn) {
    SceneObject::Create("bad")->AddBehaviour<Thrower>();
    // Created after the throwing object, so its three OnFrame calls show that an exception stops
    // neither the other behaviours of the frame nor later frames.
    SceneObject::Create("good")->AddBehaviour<Recorder>();
    engine.RunFrames(3);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Exception in Thrower.OnFrame on 'bad': boom"));
    EXPECT_EQ(Only(trace, "good.OnFrame").size(), 3u);
}

TEST_F(Lifecycle, OnlyOverriddenHooksAreListed) {
    EXPECT_EQ(OnlyStart::StaticType().hookMask, uint32_t(kHookFirstFrame));
    EXPECT_EQ(Recorder::StaticType().hookMask & kHookFocusChanged, 0u);
    SceneObject::Create("x")->AddBehaviour<OnlyStart>();
    engine.Tick();
    // A behaviour that has only OnFirstFrame takes no place in the update list, so it costs
    // nothing per frame.
    EXPECT_EQ(engine.UpdateListSize(), 0u);
}

TEST_F(Lifecycle, FindOrderIsPersistentFirstThenScenesDepthFirst) {
    SceneObject* a = SceneObject::Create("a");
    a->AddBehaviour<Recorder>();
    SceneObject* b = a->CreateChild("b");
    b->AddBehaviour<Recorder>();
    SceneObject* p = SceneObject::Create("p");
    p->AddBehaviour<Recorder>();
    MakePersistent(*p);
    SceneObject* hidden = SceneObject::Create("hidden");
    hidden->AddBehaviour<Recorder>();
    hidden->SetActive(false);
    // The persistent p comes first although it was made after a and b; then a, then its child b.
    // The inactive object is left out, hence three and not four.
    auto all = FindAll<Recorder>();
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(&all[0]->Obj(), p);
    EXPECT_EQ(&all[1]->Obj(), a);
    EXPECT_EQ(&all[2]->Obj(), b);
    EXPECT_EQ(&FindFirst<Recorder>()->Obj(), p);
}

TEST_F(Lifecycle, ApplicationFocusAndQuitReachActiveBehaviours) {
    Listener* l = SceneObject::Create("l")->AddBehaviour<Listener>();
    engine.SendFocusChanged(true);
    engine.SendFocusChanged(false);
    engine.SendQuit();
    EXPECT_EQ(l->got, (std::vector<std::string>{"focus", "blur", "quit"}));
}
