// Breakable props: what breaks them (the user's character, hard enough, once), which children become
// pieces, how heavy they are, how they fly, that they come to rest, and what may wake them once they have.
#include <gtest/gtest.h>

#include "../combat/combat_fixture.hpp"
#include "platform/physics/character_controller.hpp"
#include "platform/physics/collider.hpp"
#include "platform/physics/contact.hpp"
#include "platform/physics/physics_body.hpp"
#include "platform/render/mesh_renderer.hpp"
#include "world/obstacles/destroyable_obstacle.hpp"
#include "world/obstacles/rigid_body_ex.hpp"
#include "world/obstacles/settling_piece.hpp"

using engine::HapticKind;
using engine::Vec3;

namespace {

class ObstacleTest : public test::CombatFixture {
protected:
    // A crate at `at`: a body with one box and two boards under it, each board a cube with its own
    // (switched off) collider, as the authored crates are.
    DestroyableObstacle* Crate(Vec3 at, float threshold = 0.0f) {
        engine::SceneObject* root = engine::SceneObject::Create("Crate");
        root->SetActive(false);
        root->SetPosition(at);
        root->AddBehaviour<engine::PhysicsBody>();
        root->AddBehaviour<engine::BoxCollider>();
        for (float y : {0.25f, 0.75f}) {
            engine::SceneObject* board = root->CreateChild("Board");
            board->SetLocalPosition({0, y, 0});
            board->SetLocalScale({1, 0.5f, 1});
            Cube(*board);
            auto* box = board->AddBehaviour<engine::BoxCollider>();
            box->SetEnabled(false);
        }
        root->GetBehaviour<engine::BoxCollider>()->center = {0, 0.5f, 0};
        auto* obstacle = root->AddBehaviour<DestroyableObstacle>();
        obstacle->destroyThreshold = threshold;
        obstacle->ExtraImpulse = {0, 40, 0};  // boards of 7 kg leave at about 6 units a second
        root->SetActive(true);
        return obstacle;
    }
    static void Cube(engine::SceneObject& o) {
        o.AddBehaviour<engine::MeshRenderer>()->Shape = engine::MeshShape::Cube;
    }

    static engine::Contact Hit(engine::SceneObject* by, Vec3 impulse) {
        engine::Contact c;
        c.other = by;
        c.impulse = impulse;
        return c;
    }
    // Walks a character straight at `target` for `frames` frames at 6 units a second, as the game moves
    // it: the user by its controller, a bot by placing its kinematic body (its agent's job).
    void Walk(Player* who, Vec3 target, int frames) {
        auto* controller = who->Obj().GetBehaviour<engine::CharacterController>();
        for (int i = 0; i < frames; ++i) {
            Vec3 d = target - who->Obj().Position();
            d.y = 0;
            const Vec3 step = d.Normalized() * (6.0f / 60.0f);
            if (controller) {
                controller->Move(step);
            } else {
                who->Obj().SetPosition(who->Obj().Position() + step);
            }
            Engine().Tick();
        }
    }
};

TEST_F(ObstacleTest, OnlyAHardEnoughHitByTheUsersCharacterBreaksIt) {
    engine::SceneObject* user = &User({10, 0, 10})->Obj();
    engine::SceneObject* bot = &Bot({-10, 0, -10})->Obj();
    engine::SceneObject* bullet = engine::SceneObject::Create("Bullet");
    struct Case {
        const char* what;
        engine::SceneObject* by;
        float impulse, threshold;
        bool destroyOnHit, breaks;
    } cases[] = {
        {"user at the threshold", user, 3, 3, true, true},
        {"user just below it", user, 2.99f, 3, true, false},
        {"user's lightest touch with threshold 0", user, 0, 0, true, true},
        {"bot, however hard", bot, 1000, 0, true, false},
        {"bullet, however hard", bullet, 1000, 0, true, false},
        {"user, with breaking switched off", user, 1000, 0, false, false},
    };
    float x = -15;
    for (const Case& c : cases) {
        DestroyableObstacle* crate = Crate({x += 4, 0, 15}, c.threshold);
        crate->DestroyOnHit = c.destroyOnHit;
        Engine().Tick();
        crate->OnContactBegin(Hit(c.by, {0, 0, c.impulse}));
        EXPECT_EQ(crate->Destroyed(), c.breaks) << c.what;
        EXPECT_EQ(crate->Debris().size(), c.breaks ? 2u : 0u) << c.what;
    }
    EXPECT_EQ(Pulses(HapticKind::HeavyImpact), 2);
}

TEST_F(ObstacleTest, TheUserWalkingIntoACrateBreaksItOnceAndABotDoesNot) {
    Player* user = User({0, 0, -3});
    Player* bot = Bot({8, 0, -3});
    DestroyableObstacle* mine = Crate({0, 0, 0});
    DestroyableObstacle* theirs = Crate({8, 0, 0});
    Engine().Tick();
    Walk(user, {0, 0, 3}, 90);
    Walk(bot, {8, 0, 3}, 90);
    EXPECT_TRUE(mine->Destroyed());
    EXPECT_FALSE(theirs->Destroyed());
    EXPECT_EQ(Pulses(HapticKind::HeavyImpact), 1);

    // Walking back through the pieces is a second hit on a broken crate: nothing more happens.
    Walk(user, {0, 0, -3}, 60);
    mine->OnContactBegin(Hit(&user->Obj(), {0, 0, 50}));
    EXPECT_EQ(Pulses(HapticKind::HeavyImpact), 1);
    EXPECT_EQ(mine->Debris().size(), 2u);
}

TEST_F(ObstacleTest, OnlyActiveLeavesWithRenderersBecomePieces) {
    engine::SceneObject* root = engine::SceneObject::Create("Barrel");
    root->SetActive(false);
    root->SetPosition({0, 1, 0});
    auto* rootBody = root->AddBehaviour<engine::PhysicsBody>();
    auto* rootBox = root->AddBehaviour<engine::BoxCollider>();
    engine::SceneObject* lid = root->CreateChild("Lid");
    Cube(*lid);
    engine::SceneObject* staves = root->CreateChild("Staves");
    engine::SceneObject* stave = staves->CreateChild("Stave");
    Cube(*stave);
    engine::SceneObject* hoops = staves->CreateChild("Hoops");
    engine::SceneObject* hoop = hoops->CreateChild("Hoop");
    Cube(*hoop);
    engine::SceneObject* label = hoops->CreateChild("Label");  // no renderer
    engine::SceneObject* spare = root->CreateChild("Spare");
    spare->SetActive(false);
    engine::SceneObject* spareBoard = spare->CreateChild("Board");
    Cube(*spareBoard);
    auto* obstacle = root->AddBehaviour<DestroyableObstacle>();
    root->SetActive(true);
    Engine().Tick();

    obstacle->Disassemble();
    std::vector<engine::SceneObject*> pieces;
    for (const auto& body : obstacle->Debris()) pieces.push_back(&body->Obj());
    EXPECT_EQ(pieces, (std::vector<engine::SceneObject*>{lid, stave, hoop}));
    for (engine::SceneObject* p : pieces) {
        EXPECT_EQ(p->Layer(), 2);
        EXPECT_NE(p->GetBehaviour<engine::MeshCollider>(), nullptr) << "a hull made for " << p->Name();
    }
    EXPECT_EQ(label->GetBehaviour<engine::PhysicsBody>(), nullptr);
    EXPECT_EQ(spareBoard->GetBehaviour<engine::PhysicsBody>(), nullptr);
    EXPECT_FALSE(rootBox->Enabled());
    // The emptied parent no longer moves, so it cannot carry its pieces anywhere.
    EXPECT_TRUE(rootBody->isKinematic);

    obstacle->Disassemble();
    EXPECT_EQ(obstacle->Debris().size(), 3u);

    // The hulls made for them are real: nothing failed to register, and every piece lands on the floor
    // instead of falling through it.
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u);
    Engine().RunFrames(120);
    for (engine::SceneObject* p : pieces) EXPECT_GT(p->Position().y, 0.2f) << p->Name();
}

TEST_F(ObstacleTest, MassComesFromTheVolumeOfTheBounds) {
    engine::SceneObject* o = engine::SceneObject::Create("Box");
    o->SetActive(false);
    o->SetPosition({0, 5, 0});
    auto* body = o->AddBehaviour<engine::PhysicsBody>();
    o->AddBehaviour<engine::BoxCollider>()->size = {1, 2, 0.5f};
    o->AddBehaviour<RigidBodyEx>();
    o->SetActive(true);
    Engine().Tick();
    EXPECT_FLOAT_EQ(body->mass, 14.0f);
    EXPECT_TRUE(body->IsSleeping());
}

TEST_F(ObstacleTest, PiecesFlyUpAndComeToRestWithoutAPushWhenApplyImpulseIsClear) {
    DestroyableObstacle* pushed = Crate({-4, 0, 0});
    DestroyableObstacle* still = Crate({4, 0, 0});
    still->ApplyImpulse = false;
    engine::SceneObject* user = &User({0, 0, -10})->Obj();
    Engine().Tick();
    pushed->OnContactBegin(Hit(user, {0, 0, 5}));
    still->OnContactBegin(Hit(user, {0, 0, 5}));
    ASSERT_TRUE(still->Destroyed());
    EXPECT_EQ(Pulses(HapticKind::HeavyImpact), 1);  // only the pushed one

    Engine().RunFrames(10);
    float highest = 0;
    for (const auto& b : pushed->Debris()) highest = std::max(highest, b->Obj().Position().y);
    EXPECT_GT(highest, 1.2f);  // the top board started at 0.75
    for (const auto& b : still->Debris()) EXPECT_LT(b->Obj().Position().y, 0.8f);

    // Left lying, every piece falls asleep and stops costing the physics step anything.
    Engine().RunFrames(600);
    for (DestroyableObstacle* crate : {pushed, still}) {
        for (const auto& b : crate->Debris()) {
            EXPECT_TRUE(b->IsSleeping()) << b->Obj().Name() << " at " << b->Obj().Position().y;
            EXPECT_GT(b->Obj().Position().y, 0.0f);  // on the floor, not through it
        }
    }
}

TEST_F(ObstacleTest, ARestedPieceIsSceneryToShotsButCharactersStillKickIt) {
    runtime.ApplyProjectSettings(library->Settings());  // the game's layers and who meets whom
    DestroyableObstacle* crate = Crate({0, 0, 0});
    crate->ApplyImpulse = false;
    Engine().Tick();
    crate->Disassemble();
    Engine().RunFrames(300);
    for (const auto& b : crate->Debris()) {
        ASSERT_TRUE(b->IsSleeping()) << b->Obj().Name();
        EXPECT_EQ(b->Obj().Layer(), SettlingPiece::kSettledLayer) << b->Obj().Name();
        EXPECT_FALSE(b->Obj().GetBehaviour<SettlingPiece>()->Enabled());
    }
    engine::PhysicsBody* bottom = crate->Debris().front().Get();
    const float boardY = bottom->Obj().Position().y;

    // A shot straight through the lowest board: a resting board lets it by, a board still on the
    // flying pieces' layer takes the hit and is knocked awake.
    struct Case {
        const char* what;
        int layer;
        bool wakes;
    } cases[] = {
        {"piece at rest", SettlingPiece::kSettledLayer, false},
        {"piece still on the flying layer", engine::kRaySkippedLayer, true},
    };
    for (const Case& c : cases) {
        bottom->Obj().SetLayer(c.layer);
        engine::SceneObject* shot = engine::SceneObject::Create("Shot");
        shot->SetActive(false);
        shot->SetPosition({-3, boardY, 0});
        shot->SetLayer(library->Settings().LayerIndex("Bullets"));
        auto* body = shot->AddBehaviour<engine::PhysicsBody>();
        body->mass = 0.05f;
        body->useGravity = false;
        body->sweptPath = true;
        shot->AddBehaviour<engine::SphereCollider>()->radius = 0.06f;
        shot->SetActive(true);
        body->SetVelocity({100, 0, 0});
        Engine().RunFrames(6);
        EXPECT_EQ(!bottom->IsSleeping(), c.wakes) << c.what;
        EXPECT_EQ(shot->Position().x > 3, !c.wakes) << c.what << ": the shot reached " << shot->Position().x;
        engine::Destroy(shot);
        Engine().RunFrames(300);  // a knocked board settles again
    }

    // The user's character walking into the pile shoves the boards about.
    bottom->Obj().SetLayer(SettlingPiece::kSettledLayer);
    std::vector<Vec3> before;
    for (const auto& b : crate->Debris()) before.push_back(b->Obj().Position());
    Walk(User({0, 0, -3}), {0, 0, 3}, 60);
    bool kicked = false;
    for (size_t i = 0; i < before.size(); ++i)
        kicked |= (crate->Debris()[i]->Obj().Position() - before[i]).Length() > 0.05f;
    EXPECT_TRUE(kicked);
}

}  // namespace
