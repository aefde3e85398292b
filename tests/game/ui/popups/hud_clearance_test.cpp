// Damage numbers fade out as they climb into the HUD's band at the top of the screen.
#include <gtest/gtest.h>

#include <cmath>

#include "combat/popups/popup.hpp"
#include "platform/render/camera.hpp"
#include "platform/render/text_mesh.hpp"
#include "support/engine_fixture.hpp"
#include "ui/popups/hud_clearance.hpp"

namespace {

using engine::SceneObject;

class Clearance : public test::EngineFixture {
protected:
    void SetUp() override {
        engine.Sight().SeeEverything(true);  // as if the camera drew every frame
        auto* cam = SceneObject::Create("Main Camera")->AddBehaviour<engine::Camera>();
        cam->IsMain = true;
        cam->SetPixelSize(540, 960);
        halfHeightAt10 = 10.0f * std::tan(cam->FieldOfView * 0.5f * 3.14159265f / 180.0f);
        SceneObject* root = SceneObject::Create("popup");
        popup = root->AddBehaviour<Popup>();
        popup->TextMesh = root->AddBehaviour<engine::TextMesh>();
        popup->SetColor({1.0f, 0.25f, 0.2f, 0.8f});
        clearance = root->AddBehaviour<HudClearance>();
        clearance->Source = popup;
    }
    // The drawn alpha of the popup placed `fromTop` (a fraction of the height) below the top edge, 10 m out.
    float DrawnAlphaAt(float fromTop) {
        popup->Obj().SetPosition({0.0f, (1.0f - 2.0f * fromTop) * halfHeightAt10, 10.0f});
        clearance->OnAfterFrame();
        return popup->TextMesh->TextColor.a;
    }

    Popup* popup = nullptr;
    HudClearance* clearance = nullptr;
    float halfHeightAt10 = 0.0f;
};

TEST_F(Clearance, APopupIsHiddenInTheBandFadesBelowItAndIsWholeFurtherDown) {
    // TopBand 0.12, FadeBand 0.05.
    const std::pair<float, float> cases[] = {
        {0.03f, 0.0f}, {0.11f, 0.0f}, {0.145f, 0.4f}, {0.3f, 0.8f}, {0.5f, 0.8f}};
    for (const auto& [fromTop, alpha] : cases) EXPECT_NEAR(DrawnAlphaAt(fromTop), alpha, 0.02f) << fromTop;
    EXPECT_EQ(popup->TextColor().a, 0.8f) << "the popup keeps its own colour";
    EXPECT_EQ(popup->TextMesh->TextColor.r, 1.0f);
}

TEST_F(Clearance, APopupBehindTheCameraOrInARunThatDrawsNothingIsLeftAlone) {
    popup->Obj().SetPosition({0.0f, 50.0f, -10.0f});
    clearance->OnAfterFrame();
    EXPECT_EQ(popup->TextMesh->TextColor.a, 0.8f);

    engine.Sight().SeeEverything(false);  // headless: no camera draws
    EXPECT_EQ(DrawnAlphaAt(0.03f), 0.8f);
}

}  // namespace
