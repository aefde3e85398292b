// Level features in real physics steps: water that floats crates at a depth set by its force and their
// mass, drag that is put back when a body leaves, foliage that sheds leaves, props that wobble about
// their own size, the laser line and the trigger volume.
#include <gtest/gtest.h>

#include <cmath>

#include "../combat/combat_fixture.hpp"
#include "platform/physics/collider.hpp"
#include "platform/physics/contact.hpp"
#include "platform/physics/physics_body.hpp"
#include "platform/render/line_renderer.hpp"
#include "platform/render/particle_system.hpp"
#include "world/effects/auto_destroy.hpp"
#include "world/features/bump_fx.hpp"
#include "world/features/fooliage.hpp"
#include "world/features/laser.hpp"
#include "world/features/volume.hpp"
#include "world/features/water.hpp"

using engine::Vec3;

namespace {

class FeaturesTest : public test::CombatFixture {
protected:
    // A pool 6 x 4, away from the fixture's floor, whose trigger reaches from y = -3.35 to 0.25 below the
    // water line. Above the line the push grows with height too, so a trigger reaching over it would
    // throw a floating crate out and catch it again for ever; kept under it, a crate still inside is
    // never pushed harder than its weight.
    Water* Pool(float upwardForce) {
        engine::SceneObject* o = engine::SceneObject::Create("Pool");
        o->SetActive(false);
        o->SetPosition({30, -1.8f, 30});
        auto* box = o->AddBehaviour<engine::BoxCollider>();
        box->isTrigger = true;
        box->size = {6, 3.1f, 4};
        auto* water = o->AddBehaviour<Water>();
        water->UpwardForce = upwardForce;
        o->SetActive(true);
        return water;
    }
    engine::PhysicsBody* Crate(Vec3 at, float mass, float drag = 1.5f) {
        engine::SceneObject* o = engine::SceneObject::Create("Crate");
        o->SetActive(false);
        o->SetPosition(at);
        auto* body = o->AddBehaviour<engine::PhysicsBody>();
        body->mass = mass;
        body->drag = drag;
        o->AddBehaviour<engine::BoxCollider>();
        o->SetActive(true);
        return body;
    }
};

TEST_F(FeaturesTest, TheUpwardPushGrowsWithDistanceFromTheWaterLine) {
    Water water;
    struct {
        float y, force;
    } cases[] = {{-2, 25.44f}, {0, 0}, {-0.5f, 6.36f}, {0.5f, 6.36f}};  // above the line it pushes up too
    for (auto c : cases) EXPECT_NEAR(water.ForceAt(c.y), c.force, 1e-4f) << "at y = " << c.y;
}

TEST_F(FeaturesTest, ACrateFloatsAtTheDepthWhereThePushCarriesItsWeight) {
    // 2 kg under 9.81 carried by 65.4 per unit of depth: the centre settles 0.3 below the line.
    Pool(65.4f);
    engine::PhysicsBody* crate = Crate({30, 0.8f, 30}, 2.0f);
    Engine().RunFrames(8 * 60);
    EXPECT_NEAR(crate->Obj().Position().y, -0.3f, 0.02f);
    EXPECT_LT(crate->Velocity().Length(), 0.05f);
    EXPECT_FLOAT_EQ(crate->drag, 5.0f);
}

TEST_F(FeaturesTest, ABodyThatLeavesTheWaterGetsTheOutsideDragWhateverItHadBefore) {
    Water* water = Pool(65.4f);
    engine::PhysicsBody* crate = Crate({30, -0.5f, 30}, 2.0f, 3.0f);
    Engine().RunFrames(3);
    ASSERT_EQ(water->Bodies().size(), 1u);
    crate->SetPosition({30, 10, 30});
    Engine().RunFrames(3);
    EXPECT_TRUE(water->Bodies().empty());
    EXPECT_FLOAT_EQ(crate->drag, Water::kDragOutside);
}

TEST_F(FeaturesTest, ABodyWhoseColliderIsOnAChildIsNotBuoyed) {
    Water* water = Pool(65.4f);
    engine::SceneObject* o = engine::SceneObject::Create("Raft");
    o->SetActive(false);
    o->SetPosition({30, -0.5f, 30});
    o->AddBehaviour<engine::PhysicsBody>()->drag = 1;
    o->CreateChild("Deck")->AddBehaviour<engine::BoxCollider>();
    o->SetActive(true);
    Engine().RunFrames(3);
    EXPECT_TRUE(water->Bodies().empty());
    EXPECT_FLOAT_EQ(o->GetBehaviour<engine::PhysicsBody>()->drag, 1.0f);
}

TEST_F(FeaturesTest, QuickBumpsRestartTheWobbleAndThePropEndsAtItsOwnSize) {
    engine::SceneObject* prop = engine::SceneObject::Create("Bollard");
    prop->SetLocalScale({0.5f, 1, 0.5f});
    auto* bump = prop->AddBehaviour<BumpFx>();
    Engine().Tick();
    bump->OnContactBegin(engine::Contact{});
    Engine().RunFrames(4);
    EXPECT_NE(prop->LocalScale(), (Vec3{0.5f, 1, 0.5f}));  // wobbling
    bump->OnContactBegin(engine::Contact{});
    Engine().RunFrames(2);
    bump->OnContactBegin(engine::Contact{});
    Engine().RunFrames(30);
    EXPECT_EQ(prop->LocalScale(), (Vec3{0.5f, 1, 0.5f}));
}

TEST_F(FeaturesTest, FoliageShedsLeavesWhereSomethingEntersAndLeavesAndTheLeavesGoAway) {
    engine::SceneObject* bush = engine::SceneObject::Create("Bush");
    bush->SetActive(false);
    bush->SetPosition({0, 0, 5});
    auto* trigger = bush->AddBehaviour<engine::SphereCollider>();
    trigger->isTrigger = true;
    trigger->radius = 1;
    auto* foliage = bush->AddBehaviour<Fooliage>();
    foliage->ParticlesTemplate = Template("templates/world/fx/Leaves.json");
    foliage->Offset = {0, 0.5f, 0};
    bush->SetActive(true);
    Player* user = User({0, 0, 2});
    Engine().Tick();

    auto leaves = [&] {
        std::vector<engine::ParticleSystem*> all;
        for (size_t i = 0; i < level->RootCount(); ++i) level->Root(i)->FindAllBelow(all);
        return all;
    };
    auto* controller = user->Obj().GetBehaviour<engine::CharacterController>();
    for (int i = 0; i < 30 && leaves().empty(); ++i) {
        controller->Move({0, 0, 0.1f});
        Engine().Tick();
    }
    ASSERT_EQ(leaves().size(), 1u);
    // Shed on the side the user came from, lifted by the offset.
    const Vec3 at = leaves()[0]->Obj().Position();
    EXPECT_LT(at.z, 5.0f);
    EXPECT_NEAR(at.y, 0.5f, 0.6f);
    EXPECT_NE(bush->LocalScale(), Vec3::One());  // shivering

    for (int i = 0; i < 60; ++i) {
        controller->Move({0, 0, 0.1f});
        Engine().Tick();
    }
    EXPECT_GE(leaves().size(), 1u);  // the second puff, on the way out
    Engine().RunFrames(120);
    EXPECT_TRUE(leaves().empty());
    EXPECT_EQ(bush->LocalScale(), Vec3::One());
}

TEST_F(FeaturesTest, TheLaserRunsFourUnitsAlongTheBarrel) {
    engine::SceneObject* gun = engine::SceneObject::Create("Gun");
    engine::SceneObject* barrel = gun->CreateChild("Barrel");
    barrel->SetLocalPosition({0, 1, 0.5f});
    gun->SetEulerAngles({0, 90, 0});
    auto* laser = gun->AddBehaviour<Laser>();
    laser->Barrel = barrel;
    auto* line = gun->CreateChild("Sight")->AddBehaviour<engine::LineRenderer>();
    Engine().Tick();
    ASSERT_EQ(line->Positions.size(), 2u);
    EXPECT_LT((line->Positions[0] - Vec3{0.5f, 1, 0}).Length(), 1e-4f);
    EXPECT_LT((line->Positions[1] - Vec3{4.5f, 1, 0}).Length(), 1e-4f);
}

TEST_F(FeaturesTest, AVolumeBecomesATriggerBoxOnlyWhenAskedTo) {
    for (bool trigger : {true, false}) {
        engine::SceneObject* o = engine::SceneObject::Create("Zone");
        o->SetActive(false);
        auto* volume = o->AddBehaviour<Volume>();
        volume->Trigger = trigger;
        volume->SetBounds(engine::Bounds({1, 2, 3}, {4, 5, 6}));
        o->SetActive(true);
        Engine().Tick();
        auto* box = o->GetBehaviour<engine::BoxCollider>();
        ASSERT_EQ(box != nullptr, trigger);
        if (!box) continue;
        EXPECT_TRUE(box->isTrigger);
        EXPECT_EQ(box->size, (Vec3{4, 5, 6}));
        EXPECT_EQ(box->center, (Vec3{1, 2, 3}));
    }
}

}  // namespace
