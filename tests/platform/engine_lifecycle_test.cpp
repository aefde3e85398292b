#include <gtest/gtest.h>

#include "support/engine_fixture.hpp"

using namespace engine;
using test::Recorder;

namespace {

class Lifecycle : public test::EngineFixture {
protected:
    Lifecycle() { Recorder::Trace().clear(); }
    std::vector<std::string>& trace = Recorder::Trace();
};

std::vector<std::string> Only(const std::vector<std::string>& t, const std::string& suffix) {
    std::vector<std::string> out;
    for (auto& s : t)
        if (s.size() >= suffix.size() && s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0)
            out.push_back(s);
    return out;
}

struct Spawner : Behaviour {
    ARENA_BEHAVIOUR(Spawner, Behaviour)
public:
    bool done = false;
    void Update() override {
        if (done) return;
        done = true;
        SceneObject::Create("child")->AddComponent<Recorder>();
    }
};

struct SpawnInFixed : Behaviour {
    ARENA_BEHAVIOUR(SpawnInFixed, Behaviour)
public:
    int n = 0;
    void FixedUpdate() override {
        if (n++ == 0) SceneObject::Create("made")->AddComponent<Recorder>();
    }
};

struct Thrower : Behaviour {
    ARENA_BEHAVIOUR(Thrower, Behaviour)
public:
    void Update() override { throw std::runtime_error("boom"); }
};

struct OnlyStart : Behaviour {
    ARENA_BEHAVIOUR(OnlyStart, Behaviour)
public:
    void Start() override {}
};

struct Listener : Behaviour {
    ARENA_BEHAVIOUR(Listener, Behaviour)
public:
    std::vector<std::string> got;
    void OnApplicationFocus(bool f) override { got.push_back(f ? "focus" : "blur"); }
    void OnApplicationQuit() override { got.push_back("quit"); }
};

}  // namespace

TEST_F(Lifecycle, HooksRunInFrameOrder) {
    SceneObject* a = SceneObject::Create("a");
    a->AddComponent<Recorder>();
    EXPECT_EQ(trace, (std::vector<std::string>{"a.Awake", "a.OnEnable"}));
    trace.clear();
    engine.Tick();  // 1/60 s: no physics step yet
    EXPECT_EQ(trace, (std::vector<std::string>{"a.Start", "a.Update", "a.LateUpdate"}));
    trace.clear();
    engine.Tick();  // 2/60 s > 0.02: one physics step, before Update
    EXPECT_EQ(trace, (std::vector<std::string>{"a.FixedUpdate", "a.Update", "a.LateUpdate"}));
}

TEST_F(Lifecycle, PhysicsStepsFollowScaledTime) {
    SceneObject::Create("a")->AddComponent<Recorder>();
    engine.RunFrames(60);  // one second: 50 steps of 0.02
    EXPECT_EQ(Only(trace, "FixedUpdate").size(), 50u);
    trace.clear();
    Time::SetTimeScale(0.5f);
    engine.RunFrames(60);
    EXPECT_EQ(Only(trace, "FixedUpdate").size(), 25u);
    trace.clear();
    Time::SetTimeScale(0.0f);
    engine.RunFrames(10);
    EXPECT_EQ(Only(trace, "FixedUpdate").size(), 0u);
    EXPECT_EQ(Only(trace, ".Update").size(), 10u);
}

TEST_F(Lifecycle, ObjectMadeDuringUpdateStartsNextFrameBeforeItsUpdate) {
    SceneObject::Create("spawner")->AddComponent<Spawner>();
    engine.Tick();
    // Made during Update: awake at once, no Update this frame; Start comes first thing next frame.
    EXPECT_EQ(Only(trace, "Start").size(), 0u);
    EXPECT_EQ(Only(trace, ".Update").size(), 0u);
    trace.clear();
    engine.Tick();
    ASSERT_GE(trace.size(), 2u);
    EXPECT_EQ(trace[0], "child.Start");
}

TEST_F(Lifecycle, FirstFrameHookPrecedesFirstPhysicsStep) {
    SceneObject::Create("s")->AddComponent<SpawnInFixed>();
    engine.RunFrames(2);  // the second frame has the first physics step
    auto starts = Only(trace, "Start");
    ASSERT_EQ(starts.size(), 1u);
    // Made during a physics step: Start runs after the steps, before that frame's Update.
    EXPECT_EQ(trace[2], "made.Start");
    EXPECT_EQ(trace[3], "made.Update");
}

TEST_F(Lifecycle, InactiveObjectWakesAtFirstActivation) {
    SceneObject* o = SceneObject::Create("o");
    o->SetActive(false);
    Recorder* r = o->AddComponent<Recorder>();
    engine.Tick();
    EXPECT_TRUE(trace.empty());
    o->SetActive(true);
    EXPECT_EQ(trace, (std::vector<std::string>{"o.Awake", "o.OnEnable"}));
    o->SetActive(false);
    o->SetActive(true);
    EXPECT_EQ(Only(trace, "Awake").size(), 1u);
    EXPECT_EQ(Only(trace, "OnEnable").size(), 2u);
    EXPECT_EQ(Only(trace, "OnDisable").size(), 1u);
    r->SetEnabled(false);
    trace.clear();
    engine.Tick();
    EXPECT_TRUE(trace.empty());  // disabled: no Start, Update or LateUpdate
    r->SetEnabled(true);
    engine.Tick();
    EXPECT_EQ(Only(trace, "Start").size(), 1u);
}

TEST_F(Lifecycle, ChildOfInactiveParentIsInactiveInHierarchy) {
    SceneObject* parent = SceneObject::Create("p");
    SceneObject* child = parent->CreateChild("c");
    child->AddComponent<Recorder>();
    trace.clear();
    parent->SetActive(false);
    EXPECT_FALSE(child->ActiveInHierarchy());
    EXPECT_TRUE(child->ActiveSelf());
    EXPECT_EQ(trace, (std::vector<std::string>{"c.OnDisable"}));
    parent->SetActive(true);
    EXPECT_TRUE(child->ActiveInHierarchy());
}

TEST_F(Lifecycle, DestroyIsDeferredToTheEndOfTheFrame) {
    SceneObject* o = SceneObject::Create("o");
    o->AddComponent<Recorder>();
    SceneObject* child = o->CreateChild("kid");
    Ref<SceneObject> ref(o), childRef(child);
    engine.Tick();
    trace.clear();
    Destroy(o);
    EXPECT_TRUE(ref);  // still alive until the end of the frame
    engine.Tick();
    EXPECT_FALSE(ref);
    EXPECT_FALSE(childRef);
    EXPECT_FALSE(ref.IsEmpty());  // the plain reference test still says "set"
    EXPECT_EQ(trace, (std::vector<std::string>{"o.FixedUpdate", "o.Update", "o.LateUpdate", "o.OnDisable", "o.OnDestroy"}));
}

TEST_F(Lifecycle, DestroyingABehaviourLeavesItsObject) {
    SceneObject* o = SceneObject::Create("o");
    Recorder* r = o->AddComponent<Recorder>();
    Ref<Recorder> ref(r);
    DestroyImmediate(r);
    EXPECT_FALSE(ref);
    EXPECT_EQ(o->GetComponent<Recorder>(), nullptr);
    EXPECT_EQ(o->BehaviourCount(), 0u);
}

TEST_F(Lifecycle, UnloadedSceneMakesItsObjectsAbsent) {
    auto op = engine.Scenes().LoadSceneAsync(1);
    EXPECT_FALSE(op->isDone);
    engine.Tick();
    ASSERT_TRUE(op->isDone);
    Scene* level = engine.Scenes().GetSceneByBuildIndex(1);
    ASSERT_NE(level, nullptr);
    SceneObject* o = level->CreateRoot("levelObject");
    Recorder* r = o->AddComponent<Recorder>();
    Ref<Recorder> ref(r);
    auto unload = engine.Scenes().UnloadSceneAsync(level);
    EXPECT_EQ(engine.Scenes().GetSceneByBuildIndex(1), nullptr);  // no longer among the loaded
    EXPECT_TRUE(ref);
    engine.Tick();
    EXPECT_TRUE(unload->isDone);
    EXPECT_FALSE(ref);
}

TEST_F(Lifecycle, ExceptionsInHooksAreLoggedAndTheFrameGoesOn) {
    SceneObject::Create("bad")->AddComponent<Thrower>();
    SceneObject::Create("good")->AddComponent<Recorder>();
    engine.RunFrames(3);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Exception in Thrower.Update on 'bad': boom"));
    EXPECT_EQ(Only(trace, "good.Update").size(), 3u);
}

TEST_F(Lifecycle, OnlyOverriddenHooksAreListed) {
    EXPECT_EQ(OnlyStart::StaticType().hookMask, uint32_t(kHookStart));
    EXPECT_EQ(Recorder::StaticType().hookMask & kHookApplicationFocus, 0u);
    SceneObject::Create("x")->AddComponent<OnlyStart>();
    engine.Tick();
    EXPECT_EQ(engine.UpdateListSize(), 0u);
}

TEST_F(Lifecycle, FindOrderIsPersistentFirstThenScenesDepthFirst) {
    SceneObject* a = SceneObject::Create("a");
    a->AddComponent<Recorder>();
    SceneObject* b = a->CreateChild("b");
    b->AddComponent<Recorder>();
    SceneObject* p = SceneObject::Create("p");
    p->AddComponent<Recorder>();
    DontDestroyOnLoad(*p);
    SceneObject* hidden = SceneObject::Create("hidden");
    hidden->AddComponent<Recorder>();
    hidden->SetActive(false);
    auto all = FindObjectsOfType<Recorder>();
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(&all[0]->Obj(), p);
    EXPECT_EQ(&all[1]->Obj(), a);
    EXPECT_EQ(&all[2]->Obj(), b);
    EXPECT_EQ(&FindObjectOfType<Recorder>()->Obj(), p);
}

TEST_F(Lifecycle, ApplicationFocusAndQuitReachActiveBehaviours) {
    Listener* l = SceneObject::Create("l")->AddComponent<Listener>();
    engine.SendApplicationFocus(true);
    engine.SendApplicationFocus(false);
    engine.SendApplicationQuit();
    EXPECT_EQ(l->got, (std::vector<std::string>{"focus", "blur", "quit"}));
}
