// A whole match on the real templates: the last-one-standing mode makes the user's rig and three bots,
// nobody moves until the match begins, then the bots hunt, everyone fires, bullets land, the dead drop
// money, pickups are taken and the match ends.
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "combat/ai/ai_variables_helper.hpp"
#include "combat/enemy_controller.hpp"
#include "combat/pickups/health_collectible.hpp"
#include "combat/pickups/money_collectible.hpp"
#include "core/stage_game_mode.hpp"
#include "platform/ai/behaviour_tree.hpp"
#include "tests/game/combat/combat_fixture.hpp"
#include "world/spawn.hpp"

using engine::SceneObject;
using engine::Vec3;

namespace {

class WholeFight : public test::CombatFixture {
protected:
    // The level: four spawn points (two with a health pack), the bots' shared lists and the mode.
    StageGameMode* Level() {
        const Vec3 corners[] = {{-6, 0, -6}, {6, 0, -6}, {-6, 0, 6}, {6, 0, 6}};
        for (size_t i = 0; i < 4; ++i) {
            SceneObject* point = SceneObject::Create("Spawn");
            point->SetActive(false);
            point->SetPosition(corners[i]);
            auto* spawn = point->AddBehaviour<::Spawn>();
            spawn->SpawnHealth = i % 2 == 0;
            spawn->HealthCollectible = Template("templates/pickups/Health.json");
            point->SetActive(true);
        }
        SceneObject::Create("AI Variables")->AddBehaviour<AiVariablesHelper>();

        SceneObject* object = SceneObject::Create("Game Mode");
        object->SetActive(false);
        auto* mode = object->AddBehaviour<StageGameMode>();
        mode->EnemyPrefab = Template("templates/combat/Bot.json");
        mode->UserPlayerPrefab =
            engine::AssetRef<engine::ObjectTemplate>(Template("templates/combat/User.json"));
        mode->MoneyPrefab = Template("templates/pickups/Money.json");
        for (const char* gun : {"Pistol", "Smg", "Shotgun", "Rifle"})
            mode->Guns.emplace_back(
                Asset<PlayerGunDefinition>(std::string("resources/guns/") + gun + ".json"));
        mode->EnemiesNumber = 3;
        mode->MoneyPacksPerKill = 3;
        // The test clock and a seeded stream make the match the same on every run: this seed plays a
        // match where every character gets to fire before it dies and a bot picks up dropped money.
        mode->Seed = 1;
        object->SetActive(true);
        return mode;
    }
};

TEST_F(WholeFight, BotsWaitForTheBeginThenEveryoneFightsUntilTheMatchEnds) {
    StageGameMode* mode = Level();
    ASSERT_LT(RunUntil([&] { return mode->IsGameBegin; }, 10), 10);
    const std::vector<engine::Ref<Player>> all = mode->Players();
    ASSERT_EQ(all.size(), 4u);
    ASSERT_TRUE(mode->UserPlayer);
    ASSERT_EQ(mode->Enemies().size(), 3u);

    struct Tally {
        int shots = 0, hits = 0, deaths = 0, money = 0;
    };
    std::vector<Tally> tally(all.size());
    std::vector<Vec3> placed;
    for (size_t i = 0; i < all.size(); ++i) {
        Player* p = all[i].Get();
        p->OnShoot.Subscribe(nullptr, [&tally, i](Player*, Gun*, Player*) { ++tally[i].shots; });
        p->OnDamageDelivered.Subscribe(nullptr, [&tally, i](Player*) { ++tally[i].hits; });
        p->OnDead.Subscribe(nullptr, [&tally, i](Player*) { ++tally[i].deaths; });
        p->OnMoneyAmountChanged.Subscribe(nullptr, [&tally, i](Player*, int32_t) { ++tally[i].money; });
        placed.push_back(p->Obj().Position());
    }
    bool over = false, won = false;
    mode->OnGameOver.Subscribe(nullptr, [&](Player*, bool win) {
        over = true;
        won = win;
    });

    // Before the begin: the bots' minds and legs are off and nobody has moved or fired.
    Engine().RunFrames(120);
    for (size_t i = 0; i < all.size(); ++i) {
        Player* p = all[i].Get();
        EXPECT_LT((p->Obj().Position() - placed[i]).Length(), 1e-3f) << p->Obj().Name();
        EXPECT_EQ(tally[i].shots, 0) << p->Obj().Name();
        if (p == mode->UserPlayer.Get()) continue;
        EXPECT_FALSE(p->GetBehaviour<engine::BehaviourTree>()->Enabled());
        EXPECT_FALSE(p->GetBehaviour<engine::NavAgent>()->Enabled());
    }

    mode->BeginGame();
    Engine().RunFrames(60);
    int moved = 0;
    for (size_t i = 0; i < all.size(); ++i)
        if (all[i] != mode->UserPlayer) moved += (all[i]->Obj().Position() - placed[i]).Length() > 0.5f;
    EXPECT_GT(moved, 0) << "no bot left its spawn point in the first second";

    std::set<const Collectible*> dropped, taken;
    const int frames = RunUntil(
        [&] {
            // Counted during play only: the winner's sweep of what is left on the ground comes after.
            if (over) return true;
            for (MoneyCollectible* m : engine::FindAll<MoneyCollectible>()) dropped.insert(m);
            for (Collectible* c : engine::FindAll<Collectible>())
                if (c->Used) taken.insert(c);
            return false;
        },
        60 * 120);
    ASSERT_TRUE(over) << "the match did not end in " << frames << " frames";

    int deaths = 0, hits = 0, collected = 0;
    for (size_t i = 0; i < all.size(); ++i) {
        EXPECT_GT(tally[i].shots, 0) << "character " << i << " never fired";
        deaths += tally[i].deaths;
        hits += tally[i].hits;
        collected += tally[i].money;
    }
    EXPECT_GT(hits, deaths);
    EXPECT_GE(deaths, won ? 3 : 1);
    EXPECT_GE(dropped.size(), 3u);  // one death's worth at least
    EXPECT_FALSE(taken.empty());
    EXPECT_GT(collected, 0) << "nobody's purse grew from a pickup";
    EXPECT_EQ(won, !mode->UserPlayer->IsDead);
}

}  // namespace
