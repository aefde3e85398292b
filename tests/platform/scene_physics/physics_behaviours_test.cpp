#include <gtest/gtest.h>
#include <algorithm>

#include "platform/physics/character_controller.hpp"
#include "platform/physics/collider.hpp"
#include "platform/physics/physics.hpp"
#include "platform/physics/physics_body.hpp"
#include "platform/physics/physics_module.hpp"
#include "support/engine_fixture.hpp"

using namespace engine;

namespace {

class ContactLog : public Behaviour {
    ARENA_BEHAVIOUR(ContactLog, Behaviour)
public:
    std::vector<Contact> enters;
    std::vector<std::string> triggers;
    std::vector<WalkerHit> hits;
    void OnContactBegin(const Contact& c) override { enters.push_back(c); }
    void OnOverlapBegin(Collider& other) override { triggers.push_back("enter " + other.Obj().Name()); }
    void OnOverlapEnd(Collider& other) override { triggers.push_back("exit " + other.Obj().Name()); }
    void OnWalkerHit(const WalkerHit& h) override { hits.push_back(h); }
};

class PhysicsBehaviours : public test::EngineFixture {
protected:
    PhysicsModule physics{engine};

    SceneObject* Wall(Vec3 at, Vec3 size, const char* name = "wall") {
        SceneObject* o = SceneObject::Create(name);
        o->SetPosition(at);
        o->AddBehaviour<BoxCollider>()->size = size;
        // Fields set after OnSwitchedOn: rebuild so the shape is right.
        DestroyNow(o->GetBehaviour<BoxCollider>());
        auto* box = o->AddBehaviour<BoxCollider>();
        (void)box;
        return o;
    }
    template <class C>
    C* Add(SceneObject* o, std::function<void(C&)> setup) {
        // Configure before the component wakes: build on an inactive object, then activate.
        bool was = o->ActiveFlag();
        o->SetActive(false);
        C* c = o->AddBehaviour<C>();
        setup(*c);
        o->SetActive(was);
        return c;
    }
};

}  // namespace

TEST_F(PhysicsBehaviours, DynamicBodyFallsOntoFloorAndWritesItsPoseBack) {
    SceneObject* floor = SceneObject::Create("floor");
    Add<BoxCollider>(floor, [](BoxCollider& b) { b.size = {20, 1, 20}; });
    floor->SetPosition({0, -0.5f, 0});
    SceneObject* crate = SceneObject::Create("crate");
    crate->SetPosition({0, 3, 0});
    Add<BoxCollider>(crate, [](BoxCollider&) {});
    Add<PhysicsBody>(crate, [](PhysicsBody&) {});
    auto* log = crate->AddBehaviour<ContactLog>();
    engine.RunFrames(120);
    EXPECT_NEAR(crate->Position().y, 0.5f, 0.05f);
    ASSERT_EQ(log->enters.size(), 1u);
    EXPECT_EQ(log->enters[0].other, floor);
    EXPECT_GT(log->enters[0].impulse.y, 0.0f);  // the floor pushed the crate up
}

TEST_F(PhysicsBehaviours, FastBulletHitsThinWallWithTheContactSignsTheGameExpects) {
    SceneObject* wall = SceneObject::Create("wall");
    wall->SetPosition({0, 1, 10});
    Add<BoxCollider>(wall, [](BoxCollider& b) { b.size = {4, 4, 0.3f}; });
    SceneObject* bullet = SceneObject::Create("bullet");
    bullet->SetPosition({0, 1, 0});
    Add<SphereCollider>(bullet, [](SphereCollider& s) { s.radius = 0.1f; });
    PhysicsBody* body = Add<PhysicsBody>(bullet, [](PhysicsBody& r) {
        r.useGravity = false;
        r.sweptPath = true;
    });
    auto* log = bullet->AddBehaviour<ContactLog>();
    body->SetVelocity({0, 0, 200});
    engine.RunFrames(30);
    ASSERT_EQ(log->enters.size(), 1u);
    const Contact& c = log->enters[0];
    EXPECT_EQ(c.other, wall);
    EXPECT_LT(c.relativeVelocity.z, -100.0f);  // points back against the bullet's travel
    EXPECT_LT(c.impulse.z, 0.0f);              // so -impulse pushes along the travel
    EXPECT_LT(bullet->Position().z, 10.0f);
}

TEST_F(PhysicsBehaviours, CollectorOnControllerMeetsAPickupMovedByItsTransform) {
    SceneObject* hero = SceneObject::Create("hero");
    Add<CharacterController>(hero, [](CharacterController&) {});
    SceneObject* collector = hero->CreateChild("collector");
    Add<SphereCollider>(collector, [](SphereCollider& s) {
        s.radius = 1.0f;
        s.isTrigger = true;
    });
    auto* log = collector->AddBehaviour<ContactLog>();
    SceneObject* coin = SceneObject::Create("coin");
    coin->SetPosition({5, 1, 0});
    Add<SphereCollider>(coin, [](SphereCollider& s) {
        s.radius = 0.2f;
        s.isTrigger = true;
    });
    engine.RunFrames(5);
    EXPECT_TRUE(log->triggers.empty());
    coin->SetPosition({0.5f, 1, 0});  // flown in by code, like a tween
    engine.RunFrames(5);
    coin->SetPosition({8, 1, 0});
    engine.RunFrames(5);
    EXPECT_EQ(log->triggers, (std::vector<std::string>{"enter coin", "exit coin"}));
}

TEST_F(PhysicsBehaviours, ControllerSlidesAlongWallAndReportsTheHit) {
    SceneObject* floor = SceneObject::Create("floor");
    floor->SetPosition({0, -0.5f, 0});
    Add<BoxCollider>(floor, [](BoxCollider& b) { b.size = {40, 1, 40}; });
    SceneObject* wall = SceneObject::Create("wall");
    wall->SetPosition({0, 1, 2});
    Add<BoxCollider>(wall, [](BoxCollider& b) { b.size = {20, 2, 0.5f}; });
    SceneObject* hero = SceneObject::Create("hero");
    CharacterController* cc = Add<CharacterController>(hero, [](CharacterController&) {});
    auto* log = hero->AddBehaviour<ContactLog>();
    engine.Tick();
    Vec3 diagonal = Vec3(1, 0, 1).Normalized() * 0.1f + Vec3(0, -0.05f, 0);
    for (int i = 0; i < 60; ++i) cc->Move(diagonal);
    EXPECT_LT(hero->Position().z, 2.0f - 0.25f - 0.45f);  // stopped by the wall
    EXPECT_GT(hero->Position().x, 3.0f);                  // but slid along it
    bool sawWall = false;
    for (auto& h : log->hits)
        if (h.other == wall && h.moveDirection.z > 0.0f) sawWall = true;
    EXPECT_TRUE(sawWall);
}

TEST_F(PhysicsBehaviours, QueriesSeeTransformsMovedByGameCodeAndHonourMasks) {
    SceneObject* near = SceneObject::Create("near");
    Add<BoxCollider>(near, [](BoxCollider&) {});
    near->SetLayer(8);
    SceneObject* far = SceneObject::Create("far");
    Add<BoxCollider>(far, [](BoxCollider&) {});
    near->SetPosition({0, 0, 5});
    far->SetPosition({0, 0, 10});
    auto hit = Physics::CastRay({0, 0, 0}, Vec3::Forward(), 100.0f);
    ASSERT_TRUE(hit);
    EXPECT_EQ(&hit->collider->Obj(), near);
    EXPECT_NEAR(hit->distance, 4.5f, 1e-3f);
    auto masked = Physics::CastRay({0, 0, 0}, Vec3::Forward(), 100.0f, ~LayerMask::Of(8).value);
    ASSERT_TRUE(masked);
    EXPECT_EQ(&masked->collider->Obj(), far);
    EXPECT_EQ(Physics::OverlapSphere({0, 0, 10}, 1.0f).size(), 1u);
    EXPECT_FALSE(Physics::CheckSphere({0, 5, 0}, 1.0f));
}

// A layer changed after the last sync reaches a collider on its body's own object (a bullet's, which
// the sync otherwise passes over) as it does one placed on its own.
TEST_F(PhysicsBehaviours, ALayerChangedMidRunReachesCollidersThatMoveWithTheirBody) {
    SceneObject* crate = SceneObject::Create("crate");
    Add<BoxCollider>(crate, [](BoxCollider&) {});
    Add<PhysicsBody>(crate, [](PhysicsBody& b) { b.useGravity = false; });
    crate->SetPosition({0, 0, 5});
    SceneObject* wall = SceneObject::Create("wall");
    Add<BoxCollider>(wall, [](BoxCollider&) {});
    wall->SetPosition({0, 0, 10});
    engine.RunFrames(3);
    const std::uint32_t skipEight = ~LayerMask::Of(8).value;

    crate->SetLayer(8);
    auto hit = Physics::CastRay({0, 0, 0}, Vec3::Forward(), 100.0f, skipEight);
    ASSERT_TRUE(hit);
    EXPECT_EQ(&hit->collider->Obj(), wall) << "the crate's new layer is skipped";

    engine.RunFrames(1);
    wall->SetLayer(8);
    EXPECT_FALSE(Physics::CastRay({0, 0, 0}, Vec3::Forward(), 100.0f, skipEight))
        << "both are on the skipped layer";
}

TEST_F(PhysicsBehaviours, DestroyedBodyLeavesTheWorld) {
    SceneObject* crate = SceneObject::Create("crate");
    Add<BoxCollider>(crate, [](BoxCollider&) {});
    Add<PhysicsBody>(crate, [](PhysicsBody&) {});
    crate->SetPosition({0, 0, 5});
    ASSERT_TRUE(Physics::CastRay({0, 0, 0}, Vec3::Forward(), 100.0f));
    DestroyNow(crate);
    EXPECT_FALSE(Physics::CastRay({0, 0, 0}, Vec3::Forward(), 100.0f));
    engine.RunFrames(3);
}

// An object walked along sweeps its kinematic body there; one that jumps (a respawn, a knock-back)
// takes its body along with no speed, and so throws nothing it lands beside. Its child's body jumps too.
TEST_F(PhysicsBehaviours, AJumpCarriesAKinematicBodyWithoutSpeedWhereAMoveSweeps) {
    SceneObject* walker = SceneObject::Create("walker");
    SceneObject* hand = SceneObject::Create("hand");
    hand->SetParent(walker, false);
    hand->SetLocalPosition({0, 1, 0});
    for (SceneObject* o : {walker, hand}) {
        Add<BoxCollider>(o, [](BoxCollider&) {});
        Add<PhysicsBody>(o, [](PhysicsBody& b) { b.isKinematic = true; });
    }
    // The fastest each body goes over the three frames after its object is placed (a step falls in them).
    auto fastest = [&] {
        float top[2] = {0, 0};
        for (int f = 0; f < 3; ++f) {
            engine.RunFrames(1);
            top[0] = std::max(top[0], walker->GetBehaviour<PhysicsBody>()->Velocity().Length());
            top[1] = std::max(top[1], hand->GetBehaviour<PhysicsBody>()->Velocity().Length());
        }
        return std::pair{top[0], top[1]};
    };
    engine.RunFrames(5);
    walker->SetPosition({1, 0, 0});
    const auto [walked, handWalked] = fastest();
    EXPECT_GT(walked, 10.0f) << "a move has a speed";
    EXPECT_GT(handWalked, 10.0f);
    walker->JumpTo({-4, 0, 0});
    const auto [jumped, handJumped] = fastest();
    EXPECT_EQ(jumped, 0.0f);
    EXPECT_EQ(handJumped, 0.0f);
    EXPECT_NEAR(hand->Position().x, -4.0f, 1e-5f);
}

// The physics visits only the bodies whose objects moved: a body moved by game code after the world
// placed it, one given a new parent that then moves, and one whose object goes while its move waits for
// the next sync are all handled as a walk over every body would.
TEST_F(PhysicsBehaviours, BodiesFollowWhateverMovesTheirObjects) {
    SceneObject* crate = SceneObject::Create("crate");
    Add<BoxCollider>(crate, [](BoxCollider&) {});
    Add<PhysicsBody>(crate, [](PhysicsBody& b) { b.useGravity = false; });
    SceneObject* carried = SceneObject::Create("carried");
    Add<BoxCollider>(carried, [](BoxCollider&) {});
    Add<PhysicsBody>(carried, [](PhysicsBody& b) { b.isKinematic = true; });
    SceneObject* cart = SceneObject::Create("cart");
    engine.RunFrames(3);

    crate->SetPosition({0, 0, 5});
    auto hit = Physics::CastRay({0, 0, 0}, Vec3::Forward(), 100.0f);
    ASSERT_TRUE(hit);
    EXPECT_EQ(&hit->collider->Obj(), crate) << "moved by game code after the world placed it";

    carried->SetParent(cart, false);
    carried->SetLocalPosition({0, 0, 0});
    engine.RunFrames(2);
    cart->SetPosition({0, 3, 2});
    hit = Physics::CastRay({0, 3, 0}, Vec3::Forward(), 100.0f);
    ASSERT_TRUE(hit);
    EXPECT_EQ(&hit->collider->Obj(), carried) << "carried along by its new parent";

    crate->SetPosition({0, 0, 8});
    DestroyNow(crate);
    engine.RunFrames(2);
    EXPECT_FALSE(Physics::CastRay({0, 0, 0}, Vec3::Forward(), 100.0f));
}
