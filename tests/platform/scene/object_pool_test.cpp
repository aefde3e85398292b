#include <gtest/gtest.h>

#include <memory>

#include "support/engine_fixture.hpp"

using namespace engine;

namespace {

class Charge : public Behaviour {
    ARENA_BEHAVIOUR(Charge, Behaviour)
public:
    int32_t power = 1;
    static void Reflect(TypeBuilder<Charge>& t) { t.Field("power", &Charge::power); }
};

// Keeps itself across reuse: puts its own state back.
class Shell : public Behaviour {
    ARENA_BEHAVIOUR(Shell, Behaviour)
public:
    float speed = 1.0f;
    std::string label = "shell";
    Ref<SceneObject> tip;  // inside the template
    Ref<Charge> charge;    // a behaviour inside the template
    Ref<SceneObject> world;
    int hits = 0;  // not reflected
    int awakeSawPower = -1;
    static void Reflect(TypeBuilder<Shell>& t) {
        t.Field("speed", &Shell::speed)
            .Field("label", &Shell::label)
            .Field("tip", &Shell::tip)
            .Field("charge", &Shell::charge)
            .Field("world", &Shell::world);
    }
    void OnCreate() override { awakeSawPower = charge ? charge->power : -2; }
    bool ResetForReuse() override {
        hits = 0;
        awakeSawPower = -1;
        return true;
    }
};

// Does not opt in: the pool replaces it with a new one.
class Counter : public Behaviour {
    ARENA_BEHAVIOUR(Counter, Behaviour)
public:
    int count = 0;
};

class Pooling : public test::EngineFixture {
protected:
    Pooling() : tmpl(std::make_shared<ObjectTemplate>("Shot")) {
        world = SceneObject::Create("world");
        SceneObject& root = tmpl->Root();
        root.SetLocalScale({0.5f, 0.5f, 0.5f});
        root.SetLayer(3);
        root.SetTag("Shot");
        SceneObject* tip = root.CreateChild("Tip");
        tip->SetLocalPosition({0, 0, 1});
        Charge* charge = tip->AddBehaviour<Charge>();
        charge->power = 7;
        Shell* shell = root.AddBehaviour<Shell>();
        shell->speed = 40.0f;
        shell->label = "fast";
        shell->tip = tip;
        shell->charge = charge;
        shell->world = world;
        root.AddBehaviour<Counter>();
    }

    // A spawned copy after a life in which everything it holds was changed, destroyed at the frame's end.
    SceneObject* SpawnAndSpoil() {
        SceneObject* o = Spawn(tmpl, Vec3{1, 2, 3}, Quat::Identity());
        Shell* shell = o->GetBehaviour<Shell>();
        shell->speed = -1;
        shell->label = "a much longer label than the template's";
        shell->hits = 9;
        shell->tip = nullptr;
        o->GetBehaviour<Counter>()->count = 5;
        o->SetLayer(9);
        o->SetTag("Spent");
        o->SetLocalScale({2, 2, 2});
        o->Child(0)->SetName("Bent");
        o->Child(0)->SetLocalPosition({4, 4, 4});
        o->Child(0)->SetActive(false);
        o->Child(0)->GetBehaviour<Charge>()->power = 0;
        o->GetBehaviour<Counter>()->SetEnabled(false);
        engine::Destroy(o);
        engine.Tick();
        return o;
    }

    std::shared_ptr<ObjectTemplate> tmpl;
    SceneObject* world = nullptr;
};

}  // namespace

TEST_F(Pooling, AReusedCopyIsResetToTheTemplateAndPlacedAsAsked) {
    SceneObject* first = SpawnAndSpoil();
    ObjectPool* pool = engine.FindPool(*tmpl);
    ASSERT_NE(pool, nullptr);
    EXPECT_EQ(pool->ParkedCount(), 1u);

    const Quat turn = Quat::Euler({0, 90, 0});
    SceneObject* o = Spawn(tmpl, Vec3{-5, 0, 2}, turn);
    EXPECT_EQ(o, first);  // the same memory, handed out again
    EXPECT_EQ(pool->ParkedCount(), 0u);
    EXPECT_EQ(pool->ReuseCount(), 1u);
    EXPECT_EQ(o->GetScene(), boot);
    EXPECT_EQ(o->Parent(), nullptr);
    EXPECT_EQ(o->Name(), "Shot");
    EXPECT_EQ(o->Tag(), "Shot");
    EXPECT_EQ(o->Layer(), 3);
    EXPECT_TRUE(o->ActiveInTree());
    EXPECT_EQ(o->Position(), (Vec3{-5, 0, 2}));
    EXPECT_LT(Quat::Angle(o->Rotation(), turn), 0.01f);
    EXPECT_EQ(o->LocalScale(), (Vec3{0.5f, 0.5f, 0.5f}));

    SceneObject* tip = o->Child(0);
    EXPECT_EQ(tip->Name(), "Tip");
    EXPECT_TRUE(tip->ActiveInTree());
    EXPECT_EQ(tip->LocalPosition(), (Vec3{0, 0, 1}));
    Shell* shell = o->GetBehaviour<Shell>();
    EXPECT_EQ(shell->speed, 40.0f);
    EXPECT_EQ(shell->label, "fast");
    EXPECT_EQ(shell->hits, 0);
    // Inside references point into this copy again, outside ones are kept; OnCreate sees them set.
    EXPECT_EQ(shell->tip.Get(), tip);
    EXPECT_EQ(shell->charge.Get(), tip->GetBehaviour<Charge>());
    EXPECT_EQ(shell->world.Get(), world);
    EXPECT_EQ(tip->GetBehaviour<Charge>()->power, 7);
    EXPECT_EQ(shell->awakeSawPower, 7);
    // A behaviour that does not reset itself is a new one, as a fresh copy's would be.
    Counter* counter = o->GetBehaviour<Counter>();
    EXPECT_EQ(counter->count, 0);
    EXPECT_TRUE(counter->IsLive());
    EXPECT_EQ(pool->SpawnCount(), 2u);
}

TEST_F(Pooling, AReusedCopyLivesTheHooksOfAFreshOne) {
    auto recorded = std::make_shared<ObjectTemplate>("Rec");
    recorded->Root().AddBehaviour<test::Recorder>();
    recorded->Root().CreateChild("Kid")->AddBehaviour<test::Recorder>();
    auto life = [&] {
        test::Recorder::Trace().clear();
        SceneObject* o = Spawn(recorded, Vec3{}, Quat::Identity());
        engine.Tick();
        engine::Destroy(o);
        engine.Tick();
        return test::Recorder::Trace();
    };
    // Physics steps fall where the 1/60 s frames gather a 1/50 s step, so they are left out.
    auto withoutSteps = [](std::vector<std::string> trace) {
        std::erase_if(trace, [](const std::string& t) { return t.ends_with("OnPhysicsStep"); });
        return trace;
    };
    const std::vector<std::string> fresh = withoutSteps(life());
    const std::vector<std::string> reused = withoutSteps(life());
    EXPECT_EQ(engine.FindPool(*recorded)->ReuseCount(), 1u);
    const std::vector<std::string> expected{
        "Rec.OnCreate",      "Rec.OnSwitchedOn", "Kid.OnCreate",     "Kid.OnSwitchedOn", "Rec.OnFirstFrame",
        "Kid.OnFirstFrame",  "Rec.OnFrame",      "Kid.OnFrame",      "Rec.OnAfterFrame", "Kid.OnAfterFrame",
        "Rec.OnFrame",       "Kid.OnFrame",      "Rec.OnAfterFrame", "Kid.OnAfterFrame", "Rec.OnSwitchedOff",
        "Kid.OnSwitchedOff", "Rec.OnDestroyed",  "Kid.OnDestroyed"};
    EXPECT_EQ(fresh, expected);
    EXPECT_EQ(reused, expected);
}

TEST_F(Pooling, ReferencesToAReturnedCopyReadAbsentAndStayAbsentAfterReuse) {
    SceneObject* o = Spawn(tmpl, Vec3{}, Quat::Identity());
    Ref<SceneObject> root(o), tip(o->Child(0));
    Ref<Shell> shell(o->GetBehaviour<Shell>());
    Ref<Charge> charge(o->Child(0)->GetBehaviour<Charge>());
    engine::Destroy(o);
    EXPECT_TRUE(root && tip && shell && charge);  // destruction waits for the end of the frame
    engine.Tick();
    EXPECT_FALSE(root || tip || shell || charge);
    EXPECT_FALSE(root.IsEmpty());

    SceneObject* again = Spawn(tmpl, Vec3{}, Quat::Identity());
    ASSERT_EQ(again, o);
    EXPECT_FALSE(root || tip || shell || charge);
    EXPECT_NE(again->Id(), root.Id());
    // Nothing parked is found.
    engine::Destroy(again);
    engine.Tick();
    EXPECT_EQ(engine.FindTagged("Shot"), nullptr);
    EXPECT_EQ(FindFirst<Shell>(), nullptr);
}

TEST_F(Pooling, CopiesThatChangedShapeOrDiedWithTheirParentAreFreedNotParked) {
    SceneObject* grown = Spawn(tmpl, Vec3{}, Quat::Identity());
    grown->AddBehaviour<Charge>();
    SceneObject* pruned = Spawn(tmpl, Vec3{}, Quat::Identity());
    DestroyNow(pruned->Child(0));
    SceneObject* holder = SceneObject::Create("holder");
    SceneObject* carried = Spawn(tmpl, holder);
    ASSERT_EQ(carried->Parent(), holder);
    engine::Destroy(grown);
    engine::Destroy(pruned);
    engine::Destroy(holder);
    engine.Tick();
    EXPECT_EQ(engine.FindPool(*tmpl)->ParkedCount(), 0u);

    // A copy under a parent goes back alone and comes out wherever the next spawn asks.
    SceneObject* under = Spawn(tmpl, world);
    engine::Destroy(under);
    engine.Tick();
    EXPECT_EQ(engine.FindPool(*tmpl)->ParkedCount(), 1u);
    SceneObject* top = Spawn(tmpl, Vec3{0, 1, 0}, Quat::Identity());
    EXPECT_EQ(top, under);
    EXPECT_EQ(top->Parent(), nullptr);
    EXPECT_EQ(world->ChildCount(), 0u);
    EXPECT_EQ(top->Position(), (Vec3{0, 1, 0}));
}

TEST_F(Pooling, ParkedCopiesOutliveTheSceneTheyLivedInAndGoWithTheEngine) {
    engine.Scenes().BeginLoad(1);
    engine.Tick();
    Scene* level = engine.Scenes().SceneAtBuildIndex(1);
    ASSERT_NE(level, nullptr);
    engine.Scenes().SetActiveScene(level);
    SceneObject* o = Spawn(tmpl, Vec3{}, Quat::Identity());
    EXPECT_EQ(o->GetScene(), level);
    engine.Scenes().BeginUnload(level);
    engine.Tick();
    EXPECT_EQ(engine.FindPool(*tmpl)->ParkedCount(), 1u);
    SceneObject* again = Spawn(tmpl, Vec3{}, Quat::Identity());
    EXPECT_EQ(again, o);
    EXPECT_EQ(again->GetScene(), engine.Scenes().ActiveScene());
    engine::Destroy(again);
    engine.Tick();
    EXPECT_EQ(engine.FindPool(*tmpl)->ParkedCount(), 1u);  // freed at shutdown without hooks
}

TEST_F(Pooling, SpawnRefusesATemplateParent) {
    EXPECT_EQ(Spawn(tmpl, &tmpl->Root()), nullptr);
    EXPECT_TRUE(log.Contains("template object"));
}

TEST_F(Pooling, AReservedPoolHandsOutItsCopiesWithoutBuildingAndReservingAgainTopsItUp) {
    engine.ReservePool(tmpl, 3);
    ObjectPool& pool = *engine.FindPool(*tmpl);
    EXPECT_EQ(pool.ParkedCount(), 3u);
    EXPECT_EQ(engine.FindFirst<Shell>(), nullptr);  // none of them is in the scene

    std::vector<SceneObject*> out;
    for (int i = 0; i < 3; ++i) out.push_back(Spawn(tmpl, Vec3{}, Quat::Identity()));
    EXPECT_EQ(pool.ReuseCount(), 3u);
    Shell* shell = out[0]->GetBehaviour<Shell>();
    EXPECT_EQ(shell->awakeSawPower, 7);  // woken as a fresh copy, its references inside itself
    EXPECT_EQ(shell->tip.Get(), out[0]->Child(0));

    engine.ReservePool(tmpl, 2);  // the three out do not count: two more wait
    EXPECT_EQ(pool.ParkedCount(), 2u);
    for (SceneObject* o : out) engine::Destroy(o);
    engine.Tick();
    EXPECT_EQ(pool.ParkedCount(), 5u);
    engine.ReservePool(tmpl, 4);  // already enough
    EXPECT_EQ(pool.ParkedCount(), 5u);
}

namespace {
// Counts its frames and physics steps, and waits out the rest of its life once told to.
class Fuse : public Behaviour {
    ARENA_BEHAVIOUR(Fuse, Behaviour)
public:
    static std::vector<std::string>& Gone() {
        static std::vector<std::string> gone;
        return gone;
    }
    int frames = 0, steps = 0;
    void OnFrame() override { ++frames; }
    void OnPhysicsStep() override { ++steps; }
    void OnDestroyed() override { Gone().push_back(Obj().Name()); }
    bool ResetForReuse() override {
        frames = steps = 0;
        return true;
    }
};
}  // namespace

// A behaviour that waits out its object's life gets no more frame or step hooks, and its object goes at
// the end of the frame in which the time runs out; objects whose time runs out in the same frame go in
// the order of the frame pass, whatever the order they started waiting in. Back from its pool, a copy
// has its hooks again.
TEST_F(Pooling, AWaitingCopyLosesItsFrameHooksAndGoesWhenItsTimeIsUp) {
    auto fused = std::make_shared<ObjectTemplate>("Fused");
    fused->Root().AddBehaviour<Fuse>();
    Fuse::Gone().clear();
    SceneObject* first = Spawn(fused, Vec3{}, Quat::Identity());
    SceneObject* second = Spawn(fused, Vec3{}, Quat::Identity());
    first->SetName("first");
    second->SetName("second");
    engine.RunFrames(2);
    Fuse* a = first->GetBehaviour<Fuse>();
    Fuse* b = second->GetBehaviour<Fuse>();
    ASSERT_EQ(a->frames, 2);

    engine.WaitOut(*b, 0.09f);  // runs out in the sixth frame of 1/60 s
    engine.WaitOut(*a, 0.09f);
    const int steps = a->steps;
    engine.RunFrames(5);
    EXPECT_EQ(a->frames, 2);
    EXPECT_EQ(a->steps, steps);
    EXPECT_TRUE(Fuse::Gone().empty());
    engine.RunFrames(1);
    EXPECT_EQ(Fuse::Gone(), (std::vector<std::string>{"first", "second"}));

    SceneObject* again = Spawn(fused, Vec3{}, Quat::Identity());
    engine.RunFrames(2);
    EXPECT_EQ(again->GetBehaviour<Fuse>()->frames, 2) << "a reused copy gets its frame hooks back";
}
