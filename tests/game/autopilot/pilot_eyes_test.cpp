// The human-like pilot knows only what the screen shows, a quarter second late, and remembers where it
// last saw each opponent.
#include <gtest/gtest.h>

#include <vector>

#include "core/autopilot/pilot_eyes.hpp"
#include "core/level_loader.hpp"
#include "platform/navigation/nav_agent_behaviour.hpp"
#include "tests/game/flow/flow_fixture.hpp"
#include "ui/hud/edge_markers.hpp"

namespace {

class Eyes : public test::FlowFixture {
protected:
    void Start() {
        Boot();
        engine::FindFirst<LevelLoader>()->levels = {SceneWrapper{2, true}};
        UntilReady();
        BeginMatch();
        user = Mode()->UserPlayer.Get();
        for (const auto& b : Mode()->Enemies()) Park(b.Get(), {0, 0, 90});
        Frames(100);  // the camera has swung over to the user
        ASSERT_GE(Mode()->Enemies().size(), 2u);
    }
    // Puts a bot `offset` from the user and keeps it there, and alive: the user fires at what it sees.
    void Park(Player* bot, engine::Vec3 offset) {
        if (auto* agent = bot->GetBehaviour<engine::NavAgent>()) agent->SetEnabled(false);
        bot->Health = bot->CurrentHealth = 1e6f;
        bot->Obj().SetPosition(user->Obj().Position() + offset);
    }
    // Looks for `frames` frames and answers what the eyes know at the end.
    std::vector<FightSteering::Opponent> Watch(int frames) {
        std::vector<FightSteering::Opponent> known;
        for (int i = 0; i < frames; ++i) {
            Frames(1);
            eyes.Look(*Mode(), *user, Engine().TimeData().gameTime);
            eyes.Known(Engine().TimeData().gameTime, known);
        }
        return known;
    }
    // Where the mode's combatant list puts enemy `enemy` among the opponents (the user is skipped).
    size_t Index(size_t enemy) {
        size_t n = 0;
        for (const auto& p : Mode()->Players()) {
            if (p.Get() == user) continue;
            if (p.Get() == Mode()->Enemies()[enemy].Get()) return n;
            ++n;
        }
        return n;
    }

    PilotEyes eyes;
    Player* user = nullptr;
};

TEST_F(Eyes, SeesWhatIsOnScreenAQuarterSecondLateAndRemembersWhereItWas) {
    Start();
    engine::FindFirst<EdgeMarkers>()->Obj().SetActive(false);  // no markers: off screen is unseen
    Player* near = Mode()->Enemies()[0].Get();
    Park(near, {3, 0, 2});
    for (size_t i = 1; i < Mode()->Enemies().size(); ++i) Park(Mode()->Enemies()[i].Get(), {0, 0, 90});

    EXPECT_TRUE(Watch(14).empty()) << "not yet: 14 frames are less than the reaction time";
    std::vector<FightSteering::Opponent> known = Watch(2);
    ASSERT_EQ(known.size(), 1u) << "only the one on screen, never the far ones";
    // Where it stood a quarter second ago (the user's bullets knock it about a little since).
    EXPECT_LT((known[0].position - near->Obj().Position()).Length(), 1.5f);
    for (size_t i = 1; i < Mode()->Enemies().size(); ++i) EXPECT_FALSE(eyes.EverKnown(Index(i)));

    // It walks off screen: the pilot still goes by the place it last saw it.
    const engine::Vec3 lastSeen = near->Obj().Position();
    Park(near, {-70, 0, 0});
    known = Watch(30);
    ASSERT_EQ(known.size(), 1u);
    EXPECT_LT((known[0].position - lastSeen).Length(), 1e-3f);
}

TEST_F(Eyes, AMarkerAtTheEdgeSaysWhereToLookNotWhereItStands) {
    Start();
    Player* far = Mode()->Enemies()[0].Get();
    Park(far, {-70, 0, 0});
    for (size_t i = 1; i < Mode()->Enemies().size(); ++i) Park(Mode()->Enemies()[i].Get(), {-70, 0, 3});
    std::vector<FightSteering::Opponent> known = Watch(20);
    ASSERT_FALSE(known.empty());
    const engine::Vec3 guess = known[0].position;
    EXPECT_LT(guess.x, user->Obj().Position().x - 3.0f) << "to the left, where the marker is";
    EXPECT_GT(guess.x, far->Obj().Position().x + 30.0f) << "at the screen's edge, not at the bot";
}

}  // namespace
