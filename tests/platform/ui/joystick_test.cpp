/*
 * Presses, drags and releases a virtual stick at pixel positions and checks the axes it reports,
 * where its handle sits and when its background is drawn. The fixture builds the touch area,
 * background and handle, hands the last two to the stick and runs one frame before a test begins.
 * Pointer calls then come in the order press, move, release, since what the stick shows and
 * reports depends on whether it is held.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/ui/joystick.hpp"
#include "ui_fixture.hpp"

using namespace engine;

namespace {

// The game's layout: the lower 40 % of a 1080 x 1920 screen is the touch area; the 300-unit background
// sits at its centre, pixel (540, 384), so the handle's range is 150 px at handleRange 1.
class JoystickTest : public test::UiFixture {
protected:
    JoystickTest() {
        Canvas* canvas = MakeCanvas();
        // Anchors from 0 to 0.4 of the height make the area 768 px tall, which puts its centre at
        // y = 384.
        auto* area = Element(canvas->Obj(), "Joystick", {0, 0}, {1, 0.4f}, {}, {});
        // The area is drawn with zero alpha, yet presses on it must still reach the stick.
        area->Obj().AddBehaviour<Image>()->SetAlpha(0.0f);
        joystick = area->Obj().AddBehaviour<FixedJoystick>();
        background = Element(area->Obj(), "Background", {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {300, 300});
        background->Obj().AddBehaviour<Image>();
        handle = Element(background->Obj(), "Handle", {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {100, 100});
        handle->Obj().AddBehaviour<Image>();
        joystick->background = background;
        joystick->handle = handle;
        // A fraction of the range, not pixels: 0.1 of 150 px is 15 px.
        joystick->deadZone = 0.1f;
        engine.Tick();
    }
    bool BackgroundShown() const { return background->Obj().ActiveFlag(); }

    const Vec2 centre{540, 384};
    Joystick* joystick = nullptr;
    RectTransform* background = nullptr;
    RectTransform* handle = nullptr;
};

TEST_F(JoystickTest, AxesFromTheOffsetToTheBackground) {
    struct Case {
        const char* name;
        float handleRange;
        JoystickAxes axes;
        Vec2 offset;  // pixels from the centre
        Vec2 expected;
        Vec2 handleAt;  // background units
    };
    // One component of a unit vector at 45 degrees.
    const float d = std::sqrt(0.5f);
    // The offset is divided by the range in pixels. 12 / 150 = 0.08 is inside the dead zone and
    // reads 0, though the handle still moves. 16.5 / 150 = 0.11 is reported as it is, not rescaled
    // to start from 0 at the zone's edge. With a handle range of 0.5 the divisor is 75 px, so 60
    // px gives 0.8. A longer offset is brought back to length 1, and the handle stops at the
    // range. An axis that is switched off is zero for both value and handle.
    const Case cases[] = {
        {"inside the dead zone: still, but the handle follows",
         1,
         JoystickAxes::Both,
         {12, 0},
         {0, 0},
         {12, 0}},
        {"just past the dead zone", 1, JoystickAxes::Both, {0, -16.5f}, {0, -0.11f}, {0, -16.5f}},
        {"half way", 1, JoystickAxes::Both, {75, 0}, {0.5f, 0}, {75, 0}},
        {"inside, diagonal", 1, JoystickAxes::Both, {-60, 90}, {-0.4f, 0.6f}, {-60, 90}},
        {"beyond the range keeps unit length", 1, JoystickAxes::Both, {300, 300}, {d, d}, {150 * d, 150 * d}},
        {"a shorter range saturates sooner", 0.5f, JoystickAxes::Both, {60, 0}, {0.8f, 0}, {60, 0}},
        {"beyond a shorter range", 0.5f, JoystickAxes::Both, {0, 200}, {0, 1}, {0, 75}},
        {"horizontal only", 1, JoystickAxes::Horizontal, {75, 120}, {0.5f, 0}, {75, 0}},
        {"vertical only", 1, JoystickAxes::Vertical, {75, -120}, {0, -0.8f}, {0, -120}},
    };
    for (const Case& c : cases) {
        // Both settings are changed between presses, and each row ends with a release so that the
        // next one begins from rest.
        joystick->handleRange = c.handleRange;
        joystick->axisOptions = c.axes;
        Press(centre + c.offset);
        EXPECT_TRUE(BackgroundShown()) << c.name;
        EXPECT_NEAR(joystick->Horizontal(), c.expected.x, 1e-4f) << c.name;
        EXPECT_NEAR(joystick->Vertical(), c.expected.y, 1e-4f) << c.name;
        EXPECT_NEAR(handle->anchoredPosition.x, c.handleAt.x, 1e-3f) << c.name;
        EXPECT_NEAR(handle->anchoredPosition.y, c.handleAt.y, 1e-3f) << c.name;
        Release(centre + c.offset);
    }
}

TEST_F(JoystickTest, HoldingDrivesTheAxesAndReleasingZeroesThem) {
    EXPECT_FALSE(BackgroundShown());  // hidden until pressed
    // 30 / 150 = 0.2. The later moves are measured from the same centre, not from the point of the
    // press, so straight up by 150 clears the horizontal axis.
    Press(centre + Vec2{30, 0});
    EXPECT_NEAR(joystick->Horizontal(), 0.2f, 1e-4f);
    Move(centre + Vec2{0, 150});
    EXPECT_NEAR(joystick->Horizontal(), 0.0f, 1e-4f);
    EXPECT_NEAR(joystick->Vertical(), 1.0f, 1e-4f);
    // Dragging out of the touch area still steers while held.
    Move(centre + Vec2{-600, 0});
    EXPECT_NEAR(joystick->Horizontal(), -1.0f, 1e-4f);
    EXPECT_TRUE(joystick->IsHeld());
    Release(centre + Vec2{-600, 0});
    EXPECT_EQ(joystick->Direction(), Vec2(0, 0));
    EXPECT_EQ(handle->anchoredPosition, Vec2(0, 0));
    EXPECT_FALSE(BackgroundShown());
    EXPECT_FALSE(joystick->IsHeld());
    // A press above the touch area does nothing.
    Press({540, 1500});
    EXPECT_FALSE(BackgroundShown());
    EXPECT_EQ(joystick->Direction(), Vec2(0, 0));
}

TEST_F(JoystickTest, SetEnabledHidesTheBackgroundThenSwitchesTheJoystick) {
    Press(centre + Vec2{75, 0});
    ASSERT_TRUE(BackgroundShown());
    // Switching off during a press must clear the direction at once; the release comes only
    // afterwards and cannot be relied on for that.
    joystick->SetEnabled(false);
    EXPECT_FALSE(joystick->Obj().ActiveFlag());
    EXPECT_FALSE(BackgroundShown());
    EXPECT_EQ(joystick->Direction(), Vec2(0, 0));  // switched off mid-press
    // Ends the simulated press, so the one after re-enabling counts as new.
    Release(centre);
    joystick->SetEnabled(true);
    EXPECT_TRUE(joystick->Obj().ActiveFlag());
    EXPECT_FALSE(BackgroundShown());  // until the next press
    Press(centre + Vec2{75, 0});
    EXPECT_TRUE(BackgroundShown());
    EXPECT_NEAR(joystick->Horizontal(), 0.5f, 1e-4f);
}

TEST_F(JoystickTest, AFloatingStickCentresUnderThePressSoOnlyTheDragSteers) {
    joystick->SetPlacement(JoystickPlacement::Floating);
    // Inside the touch area but far from its centre, so a stick that stayed fixed would already
    // steer.
    const Vec2 press{250, 600};
    Press(press);
    EXPECT_TRUE(BackgroundShown());
    EXPECT_NEAR(PixelRect(*background).Center().x, press.x, 1e-3f);
    EXPECT_NEAR(PixelRect(*background).Center().y, press.y, 1e-3f);
    EXPECT_EQ(joystick->Direction(), Vec2(0, 0));  // the press alone does not walk
    // About 1.4 px of 150 is below 0.01, well inside the dead zone of 0.1.
    Move(press + Vec2{1, -1});
    EXPECT_EQ(joystick->Direction(), Vec2(0, 0));  // nor does a wiggle
    Move(press + Vec2{0, 75});
    EXPECT_NEAR(joystick->Vertical(), 0.5f, 1e-4f);
    Release(press + Vec2{0, 75});
    EXPECT_FALSE(BackgroundShown());

    // Back to fixed: the background returns to its authored place and a press away from it steers.
    joystick->SetPlacement(JoystickPlacement::Fixed);
    EXPECT_NEAR(PixelRect(*background).Center().x, centre.x, 1e-3f);
    Press(press);
    EXPECT_NEAR(PixelRect(*background).Center().x, centre.x, 1e-3f);
    // The press is 290 px left of and 216 px above the centre; cut to length 1, the horizontal
    // part is about -0.8.
    EXPECT_LT(joystick->Horizontal(), -0.5f);
}

TEST_F(JoystickTest, AStickShownAtRestStaysDrawnWhereItIs) {
    joystick->showAtRest = true;
    // The flag takes effect at the stick's next frame, so the background is checked after a tick.
    engine.Tick();
    EXPECT_TRUE(BackgroundShown());
    Press(centre + Vec2{75, 0});
    Release(centre + Vec2{75, 0});
    // Unlike the default stick, a release leaves the background drawn.
    EXPECT_TRUE(BackgroundShown());
    joystick->SetEnabled(false);
    joystick->SetEnabled(true);
    EXPECT_FALSE(BackgroundShown());  // SetEnabled always hides it first ...
    engine.Tick();
    EXPECT_TRUE(BackgroundShown());  // ... and the stick shows it again at its next frame
}

}  // namespace
