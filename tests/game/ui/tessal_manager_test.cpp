/*
 * Drives the UI kit's root manager through its public calls and checks what the widgets below it
 * then hold: active flags, texts, fonts and the message time. The usual start is MakeUi(), which
 * copies the content template into the scene and runs one frame. Tests about a missing manager or
 * about creation flags skip it, because they need the scene empty or the template changed before
 * the copy is made.
 */
#include <stdexcept>

#include "kit_fixture.hpp"

using namespace KelvaneTessal::Core;

namespace {

class TessalManagerTest : public test::KitFixture {};

// No manager is ever made here, and the fixture's Init() call precedes the lookup. An exception of
// another type would escape the catch and fail the test.
TEST_F(TessalManagerTest, InstanceWithoutAManagerRaisesTheLayoutError) {
    try {
        TessalManager::Instance();
        FAIL() << "no error";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "You need to place 'TessalManager' prefab into scene");
    }
}

TEST_F(TessalManagerTest, InstanceFindsTheManagerOnceAndForgetsItWhenDestroyed) {
    TessalManager& ui = MakeUi();
    EXPECT_EQ(&TessalManager::Instance(), &ui);
    // A second manager made later is not looked for while the first lives.
    engine::MakeCopy(*UiTemplate());
    engine.Tick();
    EXPECT_EQ(&TessalManager::Instance(), &ui);
    engine::Destroy(&ui.Obj());
    engine.Tick();
    // The second manager was created while the first was alive, so the two addresses must differ.
    // The lookup has to drop its cached pointer and find the survivor.
    EXPECT_NE(&TessalManager::Instance(), &ui);
}

TEST_F(TessalManagerTest, CreationHidesTutorialsAndResultScreensAndFindsTheWidgets) {
    TessalManager& ui = MakeUi();
    // These are ASSERTs because the lines below dereference the pointers; a null must end the test
    // here.
    ASSERT_NE(ui.SuccessScreen(), nullptr);
    ASSERT_NE(ui.FailScreen(), nullptr);
    ASSERT_NE(ui.Message(), nullptr);
    EXPECT_FALSE(ui.SuccessScreen()->Obj().ActiveFlag());
    EXPECT_FALSE(ui.FailScreen()->Obj().ActiveFlag());
    EXPECT_TRUE(ui._moneyCounter->Obj().ActiveFlag());
    EXPECT_TRUE(ui._tokenCounter->Obj().ActiveFlag());
    // The start and loading overlays keep what the layout gave them until the flow sets them.
    EXPECT_TRUE(ui.loadingScreen->ActiveFlag());
    ui.HideLoadingScreen();
    ui.SetStartScreenActive(false);
    EXPECT_FALSE(ui.loadingScreen->ActiveFlag());
    EXPECT_FALSE(ui.startScreen->ActiveFlag());
    // Reporting progress must not bring a hidden loading screen back.
    ui.SetLoadingProgress(0.5f);
    EXPECT_FALSE(ui.loadingScreen->ActiveFlag());
}

TEST_F(TessalManagerTest, UseFlagsSwitchWidgetsOffFromCreation) {
    auto t = UiTemplate();
    // The flags are changed on the template, before copying, because they take effect during
    // creation. The checks follow the copy with no tick in between, which proves that no frame is
    // needed.
    auto* proto = t->Root().GetBehaviour<TessalManager>();
    proto->useTokens = false;
    proto->useTimer = false;
    engine::SceneObject* copy = engine::MakeCopy(*t);
    auto& ui = *copy->GetBehaviour<TessalManager>();
    EXPECT_FALSE(ui._tokenCounter->Obj().ActiveFlag());
    EXPECT_FALSE(ui._timer->Obj().ActiveFlag());
    EXPECT_TRUE(ui._moneyCounter->Obj().ActiveFlag());
    // The hidden counter still takes values.
    ui.Tokens().SetValue(4.0f, false);
    EXPECT_EQ(ui._tokenCounter->currencyText->GetText(), "4");
}

TEST_F(TessalManagerTest, ResultScreensShowTheirTextsOneAtATime) {
    TessalManager& ui = MakeUi();
    ui.useConfetti = false;
    ui.ShowLevelCompletedScreen(3, 120);
    EXPECT_TRUE(ui.SuccessScreen()->Obj().ActiveFlag());
    EXPECT_EQ(ui.SuccessScreen()->levelText->GetText(), "LEVEL 3");
    EXPECT_EQ(ui.SuccessScreen()->MoneyText->GetText(), "+120");

    // The success screen is still up at this point; showing the fail screen has to hide it.
    ui.ShowLevelFailedScreen(4);
    EXPECT_FALSE(ui.SuccessScreen()->Obj().ActiveFlag());
    EXPECT_TRUE(ui.FailScreen()->Obj().ActiveFlag());
    EXPECT_EQ(ui.FailScreen()->LevelText->GetText(), "LEVEL 4");

    ui.HideLevelResultScreen();
    EXPECT_FALSE(ui.FailScreen()->Obj().ActiveFlag());
}

TEST_F(TessalManagerTest, LevelLineAndCountersUseTheirNumberFormats) {
    TessalManager& ui = MakeUi();
    ui.Progress().SetLevel(7);
    EXPECT_EQ(ui.Progress().levelText->GetText(), "Level 7");
    struct Case {
        float value;
        const char* text;
    };
    // Values print with up to seven significant digits and switch to an exponent when they are
    // larger. 12345678 fits a float exactly, so the rounding to 1.234568E+07 comes from the
    // format, not from the stored value.
    for (Case c : {Case{1500.0f, "1500"}, Case{12.5f, "12.5"}, Case{12345678.0f, "1.234568E+07"}}) {
        ui.Monies().SetValue(c.value, false);
        EXPECT_EQ(ui._moneyCounter->currencyText->GetText(), c.text) << c.value;
    }
}

TEST_F(TessalManagerTest, TimerShowsMinutesAndSecondsWithoutHours) {
    TessalManager& ui = MakeUi();
    struct Case {
        int seconds;
        const char* text;
    };
    // Hours are dropped, not carried into the minutes: 3599 is 59 * 60 + 59 and prints 59:59,
    // while 3600 is exactly one hour and wraps to 00:00.
    for (Case c : {Case{75, "01:15"}, Case{0, "00:00"}, Case{3600, "00:00"}, Case{3599, "59:59"}}) {
        ui.SetTimerText(c.seconds);
        EXPECT_EQ(ui._timer->GetText(), c.text) << c.seconds;
    }
}

TEST_F(TessalManagerTest, ShowTutorialLeavesOnlyTheAskedOverlay) {
    TessalManager& ui = MakeUi();
    // The overlays are hidden at creation, so the search has to reach inactive objects too.
    auto* slide = ui.Obj().FindBelow<ScreenTutorialSlide>(true);
    auto* swerve = ui.Obj().FindBelow<ScreenTutorialSwerve>(true);
    auto* swipe = ui.Obj().FindBelow<ScreenTutorialSwipe>(true);
    ui.ShowTutorial(TutorialType::Slide);
    ui.ShowTutorial(TutorialType::Swerve);
    EXPECT_FALSE(slide->Obj().ActiveFlag());
    EXPECT_TRUE(swerve->Obj().ActiveFlag());
    EXPECT_FALSE(swipe->Obj().ActiveFlag());
    engine.Tick();
    EXPECT_EQ(swerve->tutorialText->GetText(), "Slide to MOVE");

    // 7 names no tutorial. The swerve overlay was showing and is hidden afterwards, so the manager
    // hides all overlays before the lookup throws.
    EXPECT_THROW(ui.ShowTutorial(static_cast<TutorialType>(7)), std::out_of_range);
    EXPECT_FALSE(swerve->Obj().ActiveFlag());
    EXPECT_FALSE(slide->Obj().ActiveFlag());
    EXPECT_FALSE(swipe->Obj().ActiveFlag());
}

TEST_F(TessalManagerTest, MessageOverloadsPassTheirDefaults) {
    TessalManager& ui = MakeUi();
    SimpleMessage& line = *ui.Message();
    engine::Text& text = *line.Textfield();

    ui.ShowMessage("Go");
    EXPECT_EQ(text.GetText(), "Go");
    EXPECT_EQ(text.FontSize(), 100.0f);
    EXPECT_EQ(text.GetColor(), engine::Color::White());
    EXPECT_EQ(text.GetRectTransform()->Pivot(), (engine::Vec2{0.5f, 0.5f}));
    EXPECT_EQ(line.ElapsedTime(), SimpleMessage::kUntilHidden);

    TessalFontOptions red(engine::Color::Red(), 40.0f);
    // With font options present, the float is a vertical position and not a duration: the pivot's
    // y becomes 1 - 0.2 = 0.8 and the message stays until hidden. Without them, as in the "Soon"
    // call below, the float is the time in seconds.
    ui.ShowMessage("Hit", 0.2f, red);
    EXPECT_EQ(text.FontSize(), 40.0f);
    EXPECT_EQ(text.GetColor(), engine::Color::Red());
    EXPECT_FLOAT_EQ(text.GetRectTransform()->Pivot().y, 0.8f);
    EXPECT_EQ(line.ElapsedTime(), SimpleMessage::kUntilHidden);

    ui.ShowMessage("Soon", 2.0f);
    EXPECT_EQ(line.ElapsedTime(), 2.0f);
    // The size is back at the default 100, so the options of the previous message do not carry
    // over.
    EXPECT_EQ(text.FontSize(), 100.0f);
}

TEST_F(TessalManagerTest, FontOptionConstructors) {
    // A missing colour defaults to white and a missing size to 64, whereas the default constructor
    // leaves everything zero, including alpha.
    EXPECT_EQ(TessalFontOptions(30.0f), TessalFontOptions(engine::Color::White(), 30.0f));
    EXPECT_EQ(TessalFontOptions(engine::Color::Red()), TessalFontOptions(engine::Color::Red(), 64.0f));
    TessalFontOptions unset;
    EXPECT_EQ(unset.size, 0.0f);
    EXPECT_EQ(unset.color, (engine::Color{0, 0, 0, 0}));
}

TEST_F(TessalManagerTest, ResultButtonsHideTheScreensThenCallTheirListeners) {
    TessalManager& ui = MakeUi();
    // The listeners here are the manager's own operations; the boot scene wires the flow's.
    ui.onRestartLevelEvent.calls.push_back({engine::Ref<engine::Behaviour>(&ui), "ShowLoadingScreen", {}});
    // Hidden first, so that finding it active at the end proves the listener ran.
    ui.HideLoadingScreen();
    ui.ShowLevelFailedScreen(1);
    ui.RestartButtonHit();
    EXPECT_FALSE(ui.FailScreen()->Obj().ActiveFlag());
    EXPECT_TRUE(ui.loadingScreen->ActiveFlag());
}

}  // namespace
