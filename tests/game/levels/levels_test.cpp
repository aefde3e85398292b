// The authored stage levels: each loads from the loader's list, bakes a navigation mesh that joins all
// of its spawn points, places every combatant on its own spawn point and shows its geometry; and the six
// together rise in difficulty and pay for the shop's second gun after about three wins.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

#include "combat/ai/ai_variables_helper.hpp"
#include "combat/pickups/money_collectible.hpp"
#include "platform/navigation/navigation_module.hpp"
#include "platform/physics/collider.hpp"
#include "platform/render/mesh_renderer.hpp"
#include "platform/scene/scene.hpp"
#include "progress/items/player_gun_definition.hpp"
#include "progress/shop/gun_shop.hpp"
#include "tests/game/levels/level_fixture.hpp"
#include "world/spawn.hpp"

namespace {

using engine::Vec3;

// Loads the authored stages through the fixture and inspects the live scene without playing a
// fight. StageLevel runs once for each stage number and looks at that level alone, while StageList
// goes through all of them after a single boot, so it can compare their bots and their pay. Both
// wait until the stage mode says the game has begun, because players, enemies and spawns are read
// from that mode.
class StageLevel : public test::LevelFixture, public ::testing::WithParamInterface<int> {};

// Every object with a solid collider in the level, depth first.
void Solids(engine::SceneObject& o, std::vector<engine::SceneObject*>& out) {
    for (size_t i = 0; i < o.BehaviourCount(); ++i)
        if (auto* c = dynamic_cast<engine::Collider*>(o.BehaviourAt(i)); c && !c->isTrigger) {
            // One solid collider is enough; the break after this keeps an object with several from
            // being listed twice.
            out.push_back(&o);
            break;
        }
    // Children are visited even when the parent has no solid collider, so geometry grouped under
    // an empty object is found too.
    for (size_t i = 0; i < o.ChildCount(); ++i) Solids(*o.Child(i), out);
}

TEST_P(StageLevel, LoadsBakesItsMeshOverEverySpawnAndPlacesEveryoneApart) {
    const int level = GetParam();
    LoadStage(level);
    // A FAIL inside LoadStage returns only from LoadStage, so the test has to stop itself here.
    ASSERT_FALSE(HasFatalFailure());
    engine::Scene* scene = Engine().Scenes().ActiveScene();
    ASSERT_EQ(scene->Name(), StageName(level));
    StageGameMode* mode = StageMode();
    ASSERT_NE(mode, nullptr);
    // Loading a later level goes through the first stage, so a count of one also shows that the
    // earlier stage's mode is gone.
    EXPECT_EQ(engine::FindAll<StageGameMode>().size(), 1u);
    EXPECT_EQ(engine::FindAll<AiVariablesHelper>().size(), 1u);

    const std::vector<engine::Ref<Spawn>>& spawns = mode->Spawns();
    // The first stage's two bots need at least three spawn points. Stopping here also keeps
    // front() below off an empty list.
    ASSERT_GE(static_cast<int>(spawns.size()), mode->EnemiesNumber + 1)
        << "a spawn point for each bot and the user";
    EXPECT_EQ(static_cast<int>(mode->Enemies().size()), mode->EnemiesNumber);

    const engine::NavMesh* mesh = engine::NavigationModule::Current()->Mesh();
    ASSERT_NE(mesh, nullptr);
    const Vec3 first = spawns.front()->Obj().Position();
    std::vector<Vec3> corners;
    for (const engine::Ref<Spawn>& s : spawns) {
        const Vec3 at = s->Obj().Position();
        EXPECT_TRUE(mesh->IsOnMesh(at)) << s->Obj().Name() << " at " << at.x << ", " << at.z;
        // Measuring every path from the first spawn is enough to show that they are joined, taking
        // a path to work both ways: if A reaches B and A reaches C, then B reaches C through A.
        EXPECT_EQ(mesh->FindPath(first, at, corners), engine::NavPathStatus::Complete)
            << s->Obj().Name() << " cannot be reached from " << spawns.front()->Obj().Name();
    }

    std::set<std::pair<float, float>> taken;
    for (const engine::Ref<Player>& p : mode->Players()) {
        const Vec3 at = p->Obj().Position();
        // Half a metre of slack lets a combatant have shifted a little since it was placed.
        const bool onSpawn = std::any_of(spawns.begin(), spawns.end(), [&](const engine::Ref<Spawn>& s) {
            return Vec3::Distance(s->Obj().Position(), at) < 0.5f;
        });
        EXPECT_TRUE(onSpawn) << p->Obj().Name();
        // The set compares x and z exactly and ignores height; a second combatant at the same pair
        // makes insert return false.
        EXPECT_TRUE(taken.insert({at.x, at.z}).second) << "two combatants on one spawn point";
    }

    // The window build draws what the characters collide with.
    std::vector<engine::SceneObject*> solids;
    for (size_t i = 0; i < scene->RootCount(); ++i) Solids(*scene->Root(i), solids);
    EXPECT_GE(solids.size(), 5u) << "a floor and four walls at least";
    for (engine::SceneObject* o : solids) {
        // Solids below a Player belong to a character, not to the level's geometry, so they are
        // not held to the rules that follow.
        if (o->FindAbove<Player>()) continue;
        auto* renderer = o->GetBehaviour<engine::MeshRenderer>();
        ASSERT_NE(renderer, nullptr) << o->Name() << " is invisible";
        EXPECT_NE(renderer->Shape, engine::MeshShape::None) << o->Name();
        EXPECT_TRUE(renderer->SharedMaterial) << o->Name() << " has no material";
    }
}

// The range leaves out its end, so the parameters are 0 to 5 and the cases are named Stage1 to
// Stage6, which lets one stage be picked by a test filter.
INSTANTIATE_TEST_SUITE_P(Authored, StageLevel, ::testing::Range(0, test::LevelFixture::kStageCount),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return test::LevelFixture::StageName(info.param);
                         });

// Takes no parameter, because its test sets the levels against each other and has to see them all
// in one run.
class StageList : public test::LevelFixture {};

TEST_F(StageList, SixStagesInOrderRisingInBotsWithTheLastThreeCyclingAndTheSecondGunPaidInAboutThreeWins) {
    Boot();
    UntilReady();
    const LevelLoader* loader = engine::FindFirst<LevelLoader>();
    ASSERT_EQ(loader->levels.size(), static_cast<size_t>(kStageCount));
    // Indices 3, 4 and 5 cycle, which are Stage4 to Stage6.
    for (int i = 0; i < kStageCount; ++i) EXPECT_EQ(loader->levels[i].cycle, i >= 3) << StageName(i);

    // The best a user can take from a won level: every drop of every bot.
    std::vector<int> bots, take;
    for (int level = 0; level < kStageCount; ++level) {
        // The boot has already brought up level 0, so only the later ones are loaded here.
        if (level > 0) {
            engine::FindFirst<LevelLoader>()->LoadLevelByIndex(level);
            // Running out of the 240 ticks does not fail by itself; a missing mode or the wrong
            // active scene is caught by the checks below.
            for (int i = 0; i < 240 && !(StageMode() && StageMode()->IsGameBegin); ++i) Engine().Tick();
        }
        StageGameMode* mode = StageMode();
        ASSERT_NE(mode, nullptr) << StageName(level);
        EXPECT_EQ(Engine().Scenes().ActiveScene()->Name(), StageName(level));
        // The amount is read from the prefab's root, so no bot has to be killed to learn what a
        // drop pays.
        const auto* money = mode->MoneyPrefab.Get()->Root().GetBehaviour<MoneyCollectible>();
        ASSERT_NE(money, nullptr);
        bots.push_back(mode->EnemiesNumber);
        // With, say, 2 bots, 3 packs per kill and 10 in a pack, the level pays at most 2 * 3 * 10
        // = 60.
        take.push_back(mode->EnemiesNumber * mode->MoneyPacksPerKill * money->Amount);
    }
    EXPECT_EQ(bots.front(), 2);
    EXPECT_EQ(bots.back(), 8);
    // Neighbouring stages may have the same number of bots; only a drop from one to the next
    // fails.
    EXPECT_TRUE(std::is_sorted(bots.begin(), bots.end()));

    // The shop's second gun: the cheapest one that costs anything.
    int price = 0;
    // Here 0 means no gun found yet, and free guns are passed over. Prices of 0, 250 and 100 give
    // 250 first and then 100.
    for (const auto& gun : engine::FindFirst<GunShop>()->Guns)
        if (gun->price > 0 && (price == 0 || gun->price < price)) price = gun->price;
    ASSERT_GT(price, 0);
    // The two bounds hold the price in a window, so a change to drops, bot counts or gun prices
    // can break either one. If the first three levels paid 60, 90 and 90, a price from 151 to 240
    // would pass.
    EXPECT_LT(take[0] + take[1], price) << "not yet after two wins";
    EXPECT_GE(take[0] + take[1] + take[2], price) << "within reach after three";
}

}  // namespace
