// A small fight on the real templates: a user and three bots, all activated, standing within range of
// each other. Everyone aims and fires on its own; bullets fly, hit and kill.
#include <gtest/gtest.h>

#include <vector>

#include "tests/game/combat/combat_fixture.hpp"

using engine::Vec3;

namespace {

class FightTest : public test::CombatFixture {};

TEST_F(FightTest, EveryoneFiresAtTheNearestAndSomeoneDies) {
    std::vector<Player*> all{User({0, 0, 0}), Bot({4, 0, 0}), Bot({-4, 0, 2}), Bot({0, 0, 5})};
    Engine().Tick();
    std::vector<int> shots(all.size(), 0);
    for (size_t i = 0; i < all.size(); ++i) {
        all[i]->OnShoot.Subscribe(nullptr, [&shots, i](Player*, Gun*, Player*) { ++shots[i]; });
        all[i]->Activate();
    }
    int deaths = 0;
    for (Player* p : all) p->OnDead.Subscribe(nullptr, [&](Player*) { ++deaths; });
    RunUntil([&] { return deaths > 0; }, 600);
    EXPECT_GT(deaths, 0);
    for (size_t i = 0; i < all.size(); ++i) EXPECT_GT(shots[i], 0) << "character " << i;
    // The dead stop being anyone's target on the next frame.
    Engine().Tick();
    for (Player* p : all)
        if (!p->IsDead && p->TargetEnemy.Get()) {
            EXPECT_FALSE(p->TargetEnemy.Get()->IsDead);
        }
}

}  // namespace
