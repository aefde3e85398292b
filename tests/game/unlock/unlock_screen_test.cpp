// The unlock screen and popup on the exact test clock, and the progress they are shown: the gun next in
// price and how far the balance goes towards it.
#include <gtest/gtest.h>

#include "../combat/combat_fixture.hpp"
#include "platform/scene/time.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/rect_transform.hpp"
#include "platform/ui/text.hpp"
#include "progress/items/player_gun_definition.hpp"
#include "progress/unlock/unlock_progress.hpp"
#include "progress/unlock/unlock_screen.hpp"

using engine::Vec3;

namespace {

// Wires an UnlockScreen to bare parts by hand, with no scene or content behind it, and steps the
// engine so that the tests can measure its pauses in frames.
class UnlockScreenTest : public test::CombatFixture {
protected:
    // The root stays inactive until the four references are set, so the screen's first active
    // frame finds its parts in place. That frame hides the root again, which is why it is switched
    // back on before Setup.
    UnlockScreenTest() {
        engine::SceneObject* root = engine::SceneObject::Create("Unlock Screen");
        root->SetActive(false);
        screen = root->AddBehaviour<UnlockScreen>();
        icon = root->CreateChild("Icon")->AddBehaviour<engine::Image>();
        percent = root->CreateChild("Percent")->AddBehaviour<engine::Text>();
        engine::SceneObject* gun = root->CreateChild("Gun");
        // The resting scale is 2, not 1, so a reveal that ended at unit scale instead of the gun's
        // own would fail the last check of the spring test.
        gun->SetLocalScale({2, 2, 2});
        gun->SetActive(false);
        revealed = gun->AddBehaviour<engine::RectTransform>();
        next = root->CreateChild("Next");
        screen->iconImage = icon;
        screen->textPercent = percent;
        screen->unlockedObject = revealed;
        screen->nextButton = next;
        root->SetActive(true);
        Engine().Tick();  // its first frame hides it
        EXPECT_FALSE(root->ActiveFlag());
        root->SetActive(true);
        screen->Setup();
    }
    // Seconds of real time until the next button shows (-1: not within `limit`).
    float SecondsUntilNext(float limit = 3) {
        // Real time is used because scaled time stands still at time scale zero, where neither the
        // wait nor the limit would end.
        const float from = engine::Time::RealSecondsSinceStart();
        while (!next->ActiveFlag() && engine::Time::RealSecondsSinceStart() - from < limit) Engine().Tick();
        // The result is accurate to about one frame. The -1 of a timeout lies outside the
        // tolerances used here, so a missing button fails the caller's check.
        return next->ActiveFlag() ? engine::Time::RealSecondsSinceStart() - from : -1;
    }

    UnlockScreen* screen = nullptr;
    engine::Image* icon = nullptr;
    engine::Text* percent = nullptr;
    engine::RectTransform* revealed = nullptr;
    engine::SceneObject* next = nullptr;
};

TEST_F(UnlockScreenTest, ThePercentIsClampedAndRounded) {
    // The fill keeps the clamped fraction while the text rounds it: 0.456 gives 45.6, shown as
    // 46%, and 0.004 fills 0.004 but reads 0%.
    struct {
        float v, fill;
        const char* text;
    } cases[] = {{0.456f, 0.456f, "46%"}, {1.7f, 1, "100%"}, {-0.2f, 0, "0%"}, {0.004f, 0.004f, "0%"}};
    for (auto c : cases) {
        screen->SetPercent(c.v);
        EXPECT_FLOAT_EQ(icon->FillAmount(), c.fill) << c.v;
        EXPECT_EQ(percent->GetText(), c.text) << c.v;
    }
}

TEST_F(UnlockScreenTest, WithoutAnUnlockOnlyTheHalfSecondPausePrecedesTheNextButtonEvenAtTimeScaleZero) {
    for (float scale : {1.0f, 0.0f}) {
        // The first round ends with the next button showing, so the screen is set up again before
        // the pause is measured a second time.
        screen->Setup();
        engine::Time::SetTimeScale(scale);
        screen->CheckIfUnlocked(false);
        EXPECT_FALSE(next->ActiveFlag());
        EXPECT_NEAR(SecondsUntilNext(), 0.5f, 1.5f / 60) << "time scale " << scale;
        EXPECT_FALSE(revealed->Obj().ActiveFlag());
    }
    // The last round leaves the scale at zero. It goes back to one so that the stopped clock does
    // not outlast this test.
    engine::Time::SetTimeScale(1);
}

TEST_F(UnlockScreenTest, AnUnlockSpringsTheGunInFromLargeThenShowsTheNextButton) {
    screen->CheckIfUnlocked(true);
    Engine().RunFrames(27);  // 0.45 s: still waiting
    EXPECT_FALSE(revealed->Obj().ActiveFlag());
    // 33 frames have now run, which is 0.55 s. The button is due at 0.8 + 0.5 = 1.3 s, so the wait
    // measured below is 0.75 s.
    Engine().RunFrames(6);  // 0.55 s: coming in, still far larger than it ends
    EXPECT_TRUE(revealed->Obj().ActiveFlag());
    EXPECT_GT(revealed->Obj().LocalScale().x, 10.0f);
    // Scale-in ends at 0.8 s, then half a second more before the button.
    EXPECT_NEAR(SecondsUntilNext(), 0.75f, 2.5f / 60);
    EXPECT_EQ(revealed->Obj().LocalScale(), (Vec3{2, 2, 2}));
}

TEST(UnlockProgress, TheCheapestGunNotOwnedAndTheBalanceTowardsIt) {
    auto gun = [](const char* id, int price) {
        auto g = std::make_shared<PlayerGunDefinition>();
        g->id = id;
        g->price = price;
        return g;
    };
    // The rifle stands before the two cheaper guns, so taking the first gun not owned would give
    // the wrong answer. The smg and the shotgun cost the same, so list order decides between them.
    const std::vector<std::shared_ptr<PlayerGunDefinition>> guns{gun("pistol", 0), gun("rifle", 400),
                                                                 gun("smg", 250), gun("shotgun", 250)};
    struct {
        std::vector<std::string> owned;
        int balance;
        const char* next;
        float progress;
    } cases[] = {
        {{"pistol"}, 100, "smg", 0.4f},                    // the first of equal prices
        {{"pistol", "smg"}, 100, "shotgun", 0.4f},         //
        {{"pistol", "smg", "shotgun"}, 1000, "rifle", 1},  // clamped
        {{"pistol", "smg", "shotgun"}, -5, "rifle", 0},    //
        {{"pistol", "smg", "shotgun", "rifle"}, 1000, nullptr, 0},
    };
    for (const auto& c : cases) {
        // With 100 in hand and a price of 250 the progress is 0.4. 1000 towards the rifle's 400
        // would be 2.5 and is held at 1, and a balance of -5 is held at 0.
        const UnlockProgress p = UnlockProgress::Towards(guns, c.owned, c.balance);
        // A null name marks the row where every gun is owned. It has to leave the loop body here,
        // as the checks below read through the gun pointer.
        if (!c.next) {
            EXPECT_EQ(p.gun, nullptr);
            continue;
        }
        ASSERT_NE(p.gun, nullptr);
        EXPECT_EQ(p.gun->id, c.next);
        EXPECT_FLOAT_EQ(p.progress, c.progress);
    }
}

}  // namespace
