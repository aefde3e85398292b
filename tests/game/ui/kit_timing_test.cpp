// The kit's timed behaviour on the exact 1/60 s test clock: the fail screen's claim window, the message
// line's pop and hide, the counter's bump and the health bar's two bars.
#include <cmath>

#include "kit_fixture.hpp"
#include "ui/hud/health_bar.hpp"

using namespace KelvaneTessal::Core;

namespace {

class KitTiming : public test::KitFixture {};

TEST_F(KitTiming, FailScreenCountsTheClaimWindowDownAndDropsTheClaimButton) {
    TessalManager& ui = MakeUi();
    ScreenFail& fail = *ui.FailScreen();
    ui.ShowLevelFailedScreen(2);
    EXPECT_TRUE(fail.ButtonClaim->ActiveFlag());
    engine.Tick();
    EXPECT_EQ(fail.TimerText->GetText(), "59");
    EXPECT_LT(fail.TimerImage->FillAmount(), 1.0f);
    EXPECT_GT(fail.TimerImage->FillAmount(), 0.99f);

    RunSeconds(30.0f);
    EXPECT_NEAR(fail.TimerImage->FillAmount(), 0.5f, 0.01f);
    RunSeconds(29.5f);  // within the last second
    EXPECT_EQ(fail.TimerText->GetText(), "0");
    EXPECT_TRUE(fail.ButtonClaim->ActiveFlag());
    RunSeconds(1.0f);
    EXPECT_EQ(fail.TimerText->GetText(), "0");
    EXPECT_FALSE(fail.ButtonClaim->ActiveFlag());
    EXPECT_EQ(fail.TimerImage->FillAmount(), 0.0f);

    // Showing it again restarts the window.
    ui.ShowLevelFailedScreen(2);
    EXPECT_TRUE(fail.ButtonClaim->ActiveFlag());
    engine.Tick();
    EXPECT_EQ(fail.TimerText->GetText(), "59");
}

TEST_F(KitTiming, TimedMessagePopsInStaysAndPopsOut) {
    TessalManager& ui = MakeUi();
    SimpleMessage& line = *ui.Message();
    engine::Text& text = *line.Textfield();
    EXPECT_FALSE(text.Enabled());  // idle after its first frame

    ui.ShowMessage("Ready", 2.0f);
    EXPECT_TRUE(text.Enabled());
    EXPECT_FLOAT_EQ(text.Obj().LocalScale().x, 0.3f);
    RunSeconds(0.15f);
    EXPECT_FLOAT_EQ(text.Obj().LocalScale().x, 1.0f);

    RunSeconds(1.8f);  // 1.95 s in: still up
    EXPECT_TRUE(text.Enabled());
    EXPECT_FLOAT_EQ(text.Obj().LocalScale().x, 1.0f);
    RunSeconds(0.1f);  // the time has run out: the in-back shrink has begun (it swells a little first)
    EXPECT_TRUE(text.Enabled());
    EXPECT_NE(text.Obj().LocalScale().x, 1.0f);
    RunSeconds(0.15f);
    EXPECT_FALSE(text.Enabled());
    EXPECT_EQ(line.ElapsedTime(), 0.0f);
}

TEST_F(KitTiming, UntimedMessagesWaitForHide) {
    TessalManager& ui = MakeUi();
    engine::Text& text = *ui.Message()->Textfield();
    for (float duration : {0.0f, -1.0f}) {
        ui.ShowMessage("Stay", duration);
        RunSeconds(10.0f);
        EXPECT_TRUE(text.Enabled()) << duration;
        ui.HideMessage();
        RunSeconds(0.2f);
        EXPECT_FALSE(text.Enabled()) << duration;
    }
}

TEST_F(KitTiming, SecondMessageReplacesTheFirstAndOnlyOneHideFollows) {
    TessalManager& ui = MakeUi();
    SimpleMessage& line = *ui.Message();
    ui.ShowMessage("One", 2.0f);
    RunSeconds(1.0f);
    ui.ShowMessage("Two", 2.0f);
    EXPECT_EQ(line.Textfield()->GetText(), "Two");
    RunSeconds(1.5f);  // past the first message's time
    EXPECT_TRUE(line.Textfield()->Enabled());
    EXPECT_FLOAT_EQ(line.Textfield()->Obj().LocalScale().x, 1.0f);
    RunSeconds(0.8f);
    EXPECT_FALSE(line.Textfield()->Enabled());
}

TEST_F(KitTiming, CounterBumpGrowsAndShrinksOverItsDuration) {
    TessalManager& ui = MakeUi();
    CoinCounter& coins = ui.Monies();
    engine::SceneObject& o = coins.Obj();
    const float rest = o.LocalScale().x;
    coins.SetValue(250.0f, true);
    EXPECT_EQ(coins.currencyText->GetText(), "250");
    // Frame n shows the bump at (n - 1) / 60 s.
    struct Case {
        int frames;
        float factor;
    };
    int ran = 0;
    for (Case c : {Case{4, 1.125f}, Case{7, 1.25f}, Case{10, 1.125f}, Case{14, 1.0f}, Case{30, 1.0f}}) {
        engine.RunFrames(c.frames - ran);
        ran = c.frames;
        EXPECT_NEAR(o.LocalScale().x, rest * c.factor, 1e-3f) << c.frames;
    }

    // A second bump during the first starts again from the resting scale.
    coins.SetValue(300.0f, true);
    engine.RunFrames(4);
    coins.SetValue(350.0f, true);
    EXPECT_FLOAT_EQ(o.LocalScale().x, rest);
    engine.RunFrames(4);
    EXPECT_NEAR(o.LocalScale().x, rest * 1.125f, 1e-3f);
}

class HealthBarTiming : public test::KitFixture {
protected:
    HealthBarTiming() {
        engine::SceneObject* root = engine::SceneObject::Create("Bar");
        bar = root->AddBehaviour<HealthBar>();
        bar->Canvas = root->CreateChild("Canvas");
        bar->ValueProgress = root->CreateChild("Front")->AddBehaviour<engine::Image>();
        bar->ValueProgressBg = root->CreateChild("Back")->AddBehaviour<engine::Image>();
    }
    HealthBar* bar = nullptr;
};

TEST_F(HealthBarTiming, ValueIsClamped) {
    bar->SetValue(1.4f);
    EXPECT_EQ(bar->Value(), 1.0f);
    bar->SetValue(-0.2f);
    EXPECT_EQ(bar->Value(), 0.0f);
}

TEST_F(HealthBarTiming, FrontBarGlidesAtOnceBackBarWaitsThenCatchesUp) {
    bar->SetValue(1.0f);
    RunSeconds(1.0f);
    bar->SetValue(0.5f);
    const float step = 1.0f / 60.0f;

    engine.RunFrames(24);  // 0.4 s: the back bar's delay
    EXPECT_NEAR(bar->ValueProgress->FillAmount(), 0.5f + 0.5f * std::pow(1.0f - step * 4.0f, 24.0f), 1e-4f);
    EXPECT_EQ(bar->ValueProgressBg->FillAmount(), 1.0f);
    engine.Tick();
    EXPECT_NEAR(bar->ValueProgressBg->FillAmount(), 0.5f + 0.5f * (1.0f - step * 10.0f), 1e-4f);
    RunSeconds(1.0f);
    EXPECT_NEAR(bar->ValueProgressBg->FillAmount(), 0.5f, 1e-3f);
    EXPECT_NEAR(bar->ValueProgress->FillAmount(), 0.5f, 1e-2f);
    EXPECT_TRUE(bar->Canvas->ActiveFlag());
}

TEST_F(HealthBarTiming, APauseMidGlideDoesNotLeaveTheBarsWhereTheyStopped) {
    bar->SetValue(1.0f);
    RunSeconds(1.0f);
    bar->SetValue(0.2f);
    engine.RunFrames(30);  // the front bar part of the way, the back bar just set off
    engine::Time::SetTimeScale(0.0f);
    engine.RunFrames(10);
    engine::Time::SetTimeScale(1.0f);
    RunSeconds(2.0f);
    EXPECT_NEAR(bar->ValueProgress->FillAmount(), 0.2f, 1e-3f);
    EXPECT_NEAR(bar->ValueProgressBg->FillAmount(), 0.2f, 1e-3f);
}

}  // namespace
