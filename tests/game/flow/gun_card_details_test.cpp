// The shop's cards tell a buyer what a gun does, which one is theirs, and how much a dear one lacks.
#include <gtest/gtest.h>

#include "core/level_loader.hpp"
#include "progress/items/player_gun_definition.hpp"
#include "progress/shop/gun_card_details.hpp"
#include "progress/shop/gun_shop.hpp"
#include "progress/shop/gun_shop_item.hpp"
#include "tests/game/flow/flow_fixture.hpp"

namespace {

// Plays the boot scene with a one-entry level list and reads the texts on shop cards looked up by
// gun id. Start has to run before Card or Details, because both search the live scene. One test
// compares the texts of the equipped pistol with those of a gun not yet owned. The other sets the
// controller's balance around a price, raises the card's press event by hand and follows the
// message, then buys the gun.
class Cards : public test::FlowFixture {
protected:
    void Start() {
        Boot();
        engine::FindFirst<LevelLoader>()->levels = {SceneWrapper{2, true}};
        UntilReady();
        Frames(1);
    }
    // Gives null when no card carries the id, so Details is meant for ids that the shop lists.
    GunShopItem* Card(std::string_view id) {
        for (const auto& card : engine::FindFirst<GunShop>()->ShopItems())
            if (card->GunDefinition()->id == id) return card.Get();
        return nullptr;
    }
    GunCardDetails* Details(std::string_view id) { return Card(id)->GetBehaviour<GunCardDetails>(); }
};

TEST_F(Cards, ShowStatsStarsAndWhoOwnsWhat) {
    Start();
    GunCardDetails* pistol = Details("pistol");
    GunCardDetails* shotgun = Details("shotgun");
    ASSERT_TRUE(pistol && shotgun);
    // The pistol's own gun: 17 damage, 0.6 s between shots, 10 m of range.
    EXPECT_EQ(pistol->StatsText->GetText(), "DMG 17  1.7/s  10 m");
    EXPECT_EQ(pistol->StatsText->GetText(), GunCardDetails::StatsLine(*Card("pistol")->GunDefinition()));
    EXPECT_NE(shotgun->StarsText->GetText().find("**</color>"), std::string::npos) << "two stars earned";
    EXPECT_EQ(pistol->StatusText->GetText(), "EQUIPPED");
    EXPECT_EQ(shotgun->StatusText->GetText(), "");
}

TEST_F(Cards, ADearGunSaysHowMuchIsMissingForAMoment) {
    Start();
    GunShopItem* shotgun = Card("shotgun");
    GunCardDetails* details = shotgun->GetBehaviour<GunCardDetails>();
    const int price = shotgun->GunDefinition()->price;
    // Worked out from the price, so the missing sum is 40 whatever the gun costs.
    Game().SetMoney(price - 40);
    shotgun->OnFramePressed.Raise(shotgun);  // what a tap on the card does
    EXPECT_TRUE(details->MessageText->Obj().ActiveFlag());
    EXPECT_EQ(details->MessageText->GetText(), "NEED 40 MORE");
    // Seconds become frames at 60 a second; the two extra cover the rounding down.
    Frames(int(details->MessageSeconds * 60) + 2);
    EXPECT_FALSE(details->MessageText->Obj().ActiveFlag());

    Game().SetMoney(price);  // affordable: no message
    shotgun->OnFramePressed.Raise(shotgun);
    EXPECT_FALSE(details->MessageText->Obj().ActiveFlag());
    ASSERT_TRUE(Game().PurchaseGun(shotgun->GunDefinition()));
    // The test opens the card's lock itself after buying through the controller, then gives the
    // status a frame to follow.
    shotgun->SetLock(false);
    Frames(1);
    EXPECT_NE(details->StatusText->GetText(), "") << "owned now";
}

}  // namespace
