// Effects that pop up in the world, and interface elements tied to world positions.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/render/camera.hpp"
#include "platform/render/text_mesh.hpp"
#include "platform/tween/tween_manager.hpp"
#include "support/engine_fixture.hpp"
#include "ui/popups/popup_fx.hpp"
#include "ui/popups/score_popup.hpp"
#include "ui/popups/ui_world_follow.hpp"
#include "ui/popups/world_to_ui.hpp"

namespace {

using engine::SceneObject;
using engine::Vec3;

class WorldPopups : public test::EngineFixture {
protected:
    engine::Camera* MainView() {
        auto* cam = SceneObject::Create("Main Camera")->AddBehaviour<engine::Camera>();
        cam->IsMain = true;
        cam->SetPixelSize(800, 600);
        return cam;
    }
    // Can take the base class's engine because bases are constructed before members.
    engine::TweenManager tweens{engine};
};

TEST_F(WorldPopups, AnEffectSinksToItsHeightWhileGrowingFromNothing) {
    SceneObject* fx = SceneObject::Create("fx");
    fx->SetPosition({2, 5, 3});
    fx->AddBehaviour<PopupFx>();  // Duration 0.5, OffsetY 1, Scale 0.5
    engine.Tick();
    EXPECT_LT(fx->LocalScale().x, 0.5f);
    EXPECT_GT(fx->Position().y, 1.0f);
    // With the first tick this makes 32 frames of 1/60 s, about 0.53 s, just past the 0.5 s
    // duration, so both height and scale must have settled.
    engine.RunFrames(31);
    EXPECT_NEAR(fx->Position().y, 1.0f, 1e-4f);
    EXPECT_EQ(fx->Position().x, 2.0f);
    EXPECT_NEAR(fx->LocalScale().x, 0.5f, 1e-4f);
    EXPECT_NEAR(fx->LocalScale().z, 0.5f, 1e-4f);
    EXPECT_TRUE(fx->ActiveFlag());  // it stays until its owner removes it
}

TEST_F(WorldPopups, AScoreIsWrittenWithALeadingPlus) {
    SceneObject* o = SceneObject::Create("score");
    auto* popup = o->AddBehaviour<ScorePopup>();
    popup->textfield = o->AddBehaviour<engine::TextMesh>();
    popup->SetScore(40);
    EXPECT_EQ(popup->textfield->Text, "+40");
    // Without a text field SetScore must log the problem and return instead of dereferencing null.
    popup->textfield = nullptr;
    popup->SetScore(5);
    EXPECT_TRUE(log.Contains("no textfield"));
}

TEST_F(WorldPopups, ABumpTwiceInQuickSuccessionNeverGrowsPastAQuarter) {
    MainView();
    SceneObject* element = SceneObject::Create("coin counter");
    element->SetLocalScale({2, 2, 2});
    auto* target = SceneObject::Create("flyer")->AddBehaviour<WorldToUi>();
    target->uiElement = element;
    engine.Tick();
    target->Bump();
    engine.RunFrames(4);
    // Four frames in, the element is already larger than its resting scale of 2. The second bump
    // must still grow from 2, giving a peak of 2 * 1.25 = 2.5. Taking the current scale as the
    // base would overshoot that peak and leave the element too large afterwards.
    target->Bump();
    float largest = 0.0f;
    for (int f = 0; f < 20; ++f) {
        engine.Tick();
        largest = std::max(largest, element->LocalScale().x);
    }
    EXPECT_LE(largest, 2.5f + 1e-4f);
    EXPECT_GT(largest, 2.4f);
    EXPECT_NEAR(element->LocalScale().x, 2.0f, 1e-4f);
}

TEST_F(WorldPopups, AnObjectFliesUnderTheElementAsTheCamerasChildAndTheElementBumps) {
    engine::Camera* cam = MainView();
    SceneObject* element = SceneObject::Create("counter");
    element->SetPosition({400, 300, 0});  // the middle of the screen, in pixels
    auto* flyer = SceneObject::Create("flyer")->AddBehaviour<WorldToUi>();
    flyer->uiElement = element;
    flyer->forwardOffset = 10;
    SceneObject* coin = SceneObject::Create("coin");
    coin->SetPosition({3, 0, 4});
    engine.Tick();
    SceneObject* arrived = nullptr;
    flyer->MoveObject(coin, [&](SceneObject* o) { arrived = o; });
    // Checked before any frame runs: the coin is reparented by the MoveObject call itself, not by
    // a later update.
    EXPECT_EQ(coin->Parent(), &cam->Obj());
    engine.RunFrames(32);
    EXPECT_EQ(arrived, coin);
    // The landing point is the element's pixel position projected back into the world, with
    // forwardOffset (10) as the depth.
    const Vec3 expected = cam->ScreenToWorld({400, 300, 10});
    EXPECT_NEAR((coin->Position() - expected).Length(), 0.0f, 1e-3f);
    EXPECT_GT(element->LocalScale().x, 1.0f);  // mid-bump
}

TEST_F(WorldPopups, AnElementFollowsItsTargetOnScreenAndStaysWhenItIsGone) {
    engine::Camera* cam = MainView();
    auto* follow = SceneObject::Create("label")->AddBehaviour<UiWorldFollow>();
    follow->Obj().SetPosition({7, 7, 7});
    follow->UpdateView();  // no target: nothing
    EXPECT_EQ(follow->Obj().Position(), (Vec3{7, 7, 7}));

    SceneObject* target = SceneObject::Create("bot");
    target->SetPosition({1, 0, 10});
    // Init places the label at once, with no tick needed. The point projected is target plus
    // offset, (1, 0, 10) + (0, 2, 0) = (1, 2, 10), and the label keeps only the screen x and y,
    // with z set to 0.
    follow->Init(target, {0, 2, 0});
    const Vec3 screen = cam->WorldToScreen({1, 2, 10});
    EXPECT_EQ(follow->Obj().Position(), (Vec3{screen.x, screen.y, 0}));
    engine::Destroy(target);
    engine.Tick();
    // With the target destroyed, the update must neither touch it nor move the label, which keeps
    // its last screen position.
    follow->UpdateView();
    EXPECT_EQ(follow->Obj().Position(), (Vec3{screen.x, screen.y, 0}));
}

}  // namespace
