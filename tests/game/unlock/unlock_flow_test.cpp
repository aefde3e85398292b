// The unlock screen in the real boot scene and levels: once after each won level, over the next level's
// start screen, with the progress towards the cheapest gun not owned; the reveal once a run; never after
// a loss, and never once every gun is owned.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/ui/model_preview.hpp"
#include "platform/ui/text.hpp"
#include "progress/save/save_data.hpp"
#include "progress/save/save_manager.hpp"
#include "progress/shop/gun_shop.hpp"
#include "progress/unlock/unlock_flow.hpp"
#include "progress/unlock/unlock_popup.hpp"
#include "progress/unlock/unlock_progress.hpp"
#include "tests/game/flow/flow_fixture.hpp"

namespace {

using nlohmann::json;

class UnlockFlowTest : public test::FlowFixture {
protected:
    UnlockFlow* Flow() { return engine::FindFirst<UnlockFlow>(); }
    // Wins the match on screen and goes on to the next level's start screen.
    void WinAndGoOn() {
        BeginMatch();
        Win();
        Frames(150);  // the completed screen opens two seconds after the game over
        Game().OnNextLevelButton_Clicked(false);
        Frames(2);
        UntilReady();
        Frames(2);
    }
    void LoseAndRestart() {
        BeginMatch();
        Lose();
        Frames(150);
        Game().OnReviveButton_Clicked(false);
        Frames(2);
        UntilReady();
        Frames(2);
    }
    std::vector<json> Shown() const {
        std::vector<json> out;
        for (const auto& l : Lines("unlock_screen_shown")) out.push_back(json::parse(l));
        return out;
    }
    UnlockProgress Expected() {
        std::vector<std::shared_ptr<PlayerGunDefinition>> guns;
        for (const auto& g : engine::FindFirst<GunShop>()->Guns) guns.push_back(g.Shared());
        return UnlockProgress::Towards(guns, SaveManager::Instance().Get<SaveData>()->UnlockedGunsID,
                                       Game().Money());
    }
};

TEST_F(UnlockFlowTest, AWinShowsTheProgressOnceOverTheNextStartScreenAndALossShowsNothing) {
    StartOnStartScreen();
    ASSERT_NE(Flow(), nullptr);
    EXPECT_FALSE(Flow()->Showing());  // not on the first start

    WinAndGoOn();
    ASSERT_TRUE(Flow()->Showing());
    const auto shown = Shown();
    ASSERT_EQ(shown.size(), 1u);
    const UnlockProgress expected = Expected();
    ASSERT_NE(expected.gun, nullptr);
    EXPECT_EQ(shown[0]["gun"], expected.gun->id);
    EXPECT_NEAR(shown[0]["progress"].get<double>(), expected.progress, 1e-4);
    EXPECT_EQ(shown[0]["revealed"], expected.progress >= 1);

    Frames(60);  // its next button is up by now; pressing it uncovers the start screen
    Flow()->Close();
    EXPECT_FALSE(Flow()->Showing());
    Frames(30);
    EXPECT_EQ(Shown().size(), 1u);  // once

    LoseAndRestart();
    EXPECT_FALSE(Flow()->Showing());
    EXPECT_EQ(Shown().size(), 1u);
}

TEST_F(UnlockFlowTest, TheRevealPlaysTheFirstTimeTheGunIsReachedInARunOnly) {
    StartOnStartScreen();
    Game().SetMoney(100000);
    WinAndGoOn();
    // The popup presents the gun reached, by name and by its model turning in the preview.
    UnlockPopup* popup = Flow()->Popup.Get();
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(popup->Obj().ActiveFlag());
    EXPECT_FALSE(popup->nameTextfield->GetText().empty());
    EXPECT_EQ(popup->model->Obj().ChildCount(), 1u);
    Frames(60);
    Flow()->Close();
    EXPECT_FALSE(popup->Obj().ActiveFlag());
    WinAndGoOn();
    const auto shown = Shown();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0]["gun"], shown[1]["gun"]);  // still not bought
    EXPECT_EQ(shown[0]["progress"], 1.0);
    EXPECT_EQ(shown[0]["revealed"], true);
    EXPECT_EQ(shown[1]["revealed"], false);
    EXPECT_FALSE(popup->Obj().ActiveFlag());
}

TEST_F(UnlockFlowTest, NothingShowsOnceEveryGunIsOwned) {
    StartOnStartScreen();
    for (const auto& g : engine::FindFirst<GunShop>()->Guns)
        SaveManager::Instance().Get<SaveData>()->AddUnlockedGun(g->id);
    WinAndGoOn();
    EXPECT_FALSE(Flow()->Showing());
    EXPECT_TRUE(Shown().empty());
}

}  // namespace
