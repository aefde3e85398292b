/*
 * Checks the lazy singleton base against a live test engine. Instance() prefers a behaviour
 * already in a scene, otherwise builds a named object in the persistent scene, and it searches
 * again once the cached one has been destroyed. The fixture calls Init() for each of the three
 * behaviour types before a test body runs.
 */
#include <gtest/gtest.h>

#include "support/engine_fixture.hpp"
#include "util/singleton.hpp"

using namespace engine;

namespace {

class Keeper : public Singleton<Keeper> {
    ARENA_BEHAVIOUR(Keeper, engine::Behaviour)
};

class Other : public Singleton<Other> {
    ARENA_BEHAVIOUR(Other, engine::Behaviour)
};

// Asks for its own instance while being created.
class SelfAsking : public Singleton<SelfAsking> {
    ARENA_BEHAVIOUR(SelfAsking, engine::Behaviour)
public:
    SelfAsking* seen = nullptr;
    // Runs inside the outer Instance() call, so the nested call must already find the object being
    // created; otherwise it would start a second creation.
    void OnCreate() override { seen = &Instance(); }
};

class SingletonTest : public test::EngineFixture {
protected:
    SingletonTest() {
        Keeper::Init();
        Other::Init();
        SelfAsking::Init();
    }
};

size_t CountObjectsNamed(Engine& e, const std::string& name) {
    size_t n = 0;
    e.VisitActive([&](SceneObject& o) {
        // The comparison adds 1 for a match and 0 otherwise.
        n += o.Name() == name;
        return true;
    });
    return n;
}

}  // namespace

TEST_F(SingletonTest, CreatesOnePersistentObjectWhenNoneExists) {
    Keeper& k = Keeper::Instance();
    EXPECT_EQ(k.Obj().Name(), "Keeper (Singleton)");
    EXPECT_EQ(k.Obj().GetScene(), &engine.Scenes().Persistent());
    EXPECT_EQ(&Keeper::Instance(), &k);
    EXPECT_EQ(CountObjectsNamed(engine, "Keeper (Singleton)"), 1u);
    // The two pointer types are unrelated, so both are cast to their common base before comparing.
    EXPECT_NE(static_cast<Behaviour*>(&Other::Instance()), static_cast<Behaviour*>(&k));
}

TEST_F(SingletonTest, FindsTheAuthoredOneFirst) {
    Keeper* a = SceneObject::Create("first")->AddBehaviour<Keeper>();
    SceneObject::Create("second")->AddBehaviour<Keeper>();
    EXPECT_EQ(&Keeper::Instance(), a);
    EXPECT_EQ(CountObjectsNamed(engine, "Keeper (Singleton)"), 0u);
    EXPECT_EQ(a->Obj().GetScene(), boot);  // a found instance is not made persistent
}

TEST_F(SingletonTest, SearchesAgainAfterTheCachedOneIsDestroyed) {
    Keeper* a = SceneObject::Create("first")->AddBehaviour<Keeper>();
    EXPECT_EQ(&Keeper::Instance(), a);
    DestroyNow(&a->Obj());
    Keeper& b = Keeper::Instance();
    EXPECT_EQ(b.Obj().Name(), "Keeper (Singleton)");
}

TEST_F(SingletonTest, CreationHookReadingInstanceGetsTheSameObject) {
    SelfAsking& s = SelfAsking::Instance();
    EXPECT_EQ(s.seen, &s);
    EXPECT_EQ(CountObjectsNamed(engine, "SelfAsking (Singleton)"), 1u);
}
