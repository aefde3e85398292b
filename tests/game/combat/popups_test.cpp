// The texts of the character's popups: damage and heal numbers and the promotion label.
#include <gtest/gtest.h>

#include <cmath>

#include "combat/popups/damage_popup.hpp"
#include "combat/popups/promote_fx.hpp"
#include "combat_fixture.hpp"
#include "support/engine_fixture.hpp"

namespace {

using engine::Vec3;
using PopupTexts = test::EngineFixture;
using PopupLife = test::CombatFixture;

TEST_F(PopupTexts, DamageNumbersAreTruncatedAndColouredBySign) {
    auto* popup = engine::SceneObject::Create("Popup")->AddBehaviour<DamagePopup>();
    popup->RegularColor = {1, 1, 1, 1};
    popup->PositiveColor = {0, 1, 0, 1};
    popup->NegativeColor = {1, 0, 0, 1};
    struct Case {
        float value;
        const char* text;
        engine::Color color;
    } cases[] = {{10, "+10", popup->PositiveColor},
                 {25.9f, "+25", popup->PositiveColor},
                 {-12.8f, "-12", popup->NegativeColor},
                 {-0.4f, "0", popup->NegativeColor},
                 {0, "0", popup->RegularColor}};
    for (const Case& c : cases) {
        popup->Show(c.value, true, true);  // critical and stun do not change the look
        EXPECT_EQ(popup->Text(), c.text) << c.value;
        EXPECT_EQ(popup->TextColor(), c.color) << c.value;
    }
    popup->Show("Healed");
    EXPECT_EQ(popup->Text(), "Healed");
    EXPECT_EQ(popup->TextColor(), popup->PositiveColor);
}

TEST_F(PopupTexts, PromotionLabelIsTwoColouredLinesWithTheGunNameInCapitals) {
    auto* fx = engine::SceneObject::Create("Promote")->AddBehaviour<PromoteFx>();
    fx->RegularColor = {1, 1, 1, 1};
    fx->WeaponColor = {1, 0, 0, 0.2f};
    fx->SetWeapon("smg");
    EXPECT_EQ(fx->Label(), "<color=#FFFFFF>BLASTER:\n<color=#FF0000>SMG\n");
    fx->RegularColor = {0.5f, 2, -1, 1};  // channels rounded and clamped
    fx->SetWeapon("Rifle");
    EXPECT_EQ(fx->Label(), "<color=#80FF00>BLASTER:\n<color=#FF0000>RIFLE\n");
}

TEST_F(PopupLife, ADamageNumberHopsUpAndIsGoneItsFloatTimeAfterLanding) {
    Player* user = User();
    Player* bot = Bot({2, 0, 0});
    bot->Hit(10, user->ActiveGun.Get(), nullptr, {0, 0, 1});
    DamagePopup* popup = engine::FindFirst<DamagePopup>();
    ASSERT_NE(popup, nullptr);
    // The number is on the popup's 3D text, in the damage colour.
    ASSERT_TRUE(popup->TextMesh);
    EXPECT_EQ(popup->TextMesh->Text, "-10");
    EXPECT_EQ(popup->TextMesh->TextColor, popup->NegativeColor);
    popup->RandomPos = 0;  // lands exactly ExtraY above where it appeared
    const Vec3 start = popup->Obj().Position();
    engine::Ref<engine::SceneObject> object(&popup->Obj());
    // The template authors its own timing; frames of 1/60 s.
    const int hop = static_cast<int>(std::ceil(popup->Duration * 60.0f)) + 1;
    const int floating = static_cast<int>(std::floor(popup->FloatDuration * 60.0f));
    const float rise = popup->ExtraY;
    Engine().RunFrames(hop);
    EXPECT_NEAR(popup->Obj().Position().y, start.y + rise, 1e-3f);
    Engine().RunFrames(floating - 5);
    EXPECT_TRUE(object);
    Engine().RunFrames(10);
    EXPECT_FALSE(object);
}

}  // namespace
