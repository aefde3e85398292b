// Finding behaviours on an object by kind: declared classes and their bases, classes that only inherit a
// declaration, and interfaces a behaviour also implements.
#include <gtest/gtest.h>

#include "platform/scene/scene_object.hpp"
#include "support/engine_fixture.hpp"

using namespace engine;

namespace {

class Hurtable {
public:
    virtual ~Hurtable() = default;
    virtual int Armour() const = 0;
};

class Body : public Behaviour {
    ARENA_BEHAVIOUR(Body, Behaviour)
};

class Crate : public Body, public Hurtable {
    ARENA_BEHAVIOUR(Crate, Body)
public:
    int Armour() const override { return 2; }
};

// Inherits Body's declaration without one of its own: only C++ can tell it from a plain Body.
class Barrel : public Body {};

class Lamp : public Behaviour {
    ARENA_BEHAVIOUR(Lamp, Behaviour)
};

class BehaviourLookup : public test::EngineFixture {};

TEST_F(BehaviourLookup, FindsByClassBaseAndInterface) {
    SceneObject* o = SceneObject::Create("Crate");
    Lamp* lamp = o->AddBehaviour<Lamp>();
    Crate* crate = o->AddBehaviour<Crate>();
    EXPECT_EQ(o->GetBehaviour<Crate>(), crate);
    EXPECT_EQ(o->GetBehaviour<Body>(), crate);
    EXPECT_EQ(o->GetBehaviour<Lamp>(), lamp);
    EXPECT_EQ(o->GetBehaviour<Behaviour>(), lamp);  // first attached
    Hurtable* hurt = o->GetBehaviour<Hurtable>();
    ASSERT_NE(hurt, nullptr);
    EXPECT_EQ(hurt->Armour(), 2);
    EXPECT_EQ(dynamic_cast<Crate*>(hurt), crate);

    SceneObject* bare = SceneObject::Create("Bare");
    bare->AddBehaviour<Body>();
    EXPECT_EQ(bare->GetBehaviour<Crate>(), nullptr);
    EXPECT_EQ(bare->GetBehaviour<Hurtable>(), nullptr);
    std::vector<Body*> bodies;
    o->GetBehaviours(bodies);
    bare->GetBehaviours(bodies);
    EXPECT_EQ(bodies.size(), 2u);
}

TEST_F(BehaviourLookup, ASubclassWithoutItsOwnDeclarationIsNotMistakenForItsBase) {
    SceneObject* o = SceneObject::Create("Store");
    Body* body = o->AddBehaviour<Body>();
    Barrel* barrel = o->AddBehaviour<Barrel>();
    EXPECT_EQ(o->GetBehaviour<Barrel>(), barrel);
    EXPECT_EQ(o->GetBehaviour<Body>(), body);
    std::vector<Barrel*> barrels;
    o->GetBehaviours(barrels);
    EXPECT_EQ(barrels, std::vector<Barrel*>{barrel});
}

}  // namespace
