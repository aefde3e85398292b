/*
 * Checks how injected mouse and finger events become one primary pointer whose state changes frame
 * by frame. The PointerInput tests queue events, call BeginFrame to latch them, and then compare
 * held, pressed, released and position, so an event has to come before the BeginFrame that should
 * show it. InputModuleTest repeats this through a running engine, where a behaviour reads the
 * pointer in OnFrame. The Screen tests stand apart and cover size, safe area, orientation and
 * refused values.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/input/input_module.hpp"
#include "support/engine_fixture.hpp"

using namespace engine;

namespace {

// Filled by position in the tests, so the order of the members matters: {false, true, true} is a
// tap that began and ended within one frame.
struct Frame {
    bool held, pressed, released;
};

// The frame number goes only into the failure message. EXPECT rather than ASSERT lets one run show
// all three mismatches.
void ExpectFrame(const PointerInput& p, Frame f, int frame) {
    EXPECT_EQ(p.PrimaryHeld(), f.held) << "frame " << frame;
    EXPECT_EQ(p.PrimaryPressedThisFrame(), f.pressed) << "frame " << frame;
    EXPECT_EQ(p.PrimaryReleasedThisFrame(), f.released) << "frame " << frame;
}

TEST(PointerInput, MouseButtonZeroIsPrimaryAcrossFrames) {
    PointerInput p;
    p.Press({10, 20});
    p.BeginFrame();
    ExpectFrame(p, {true, true, false}, 0);
    EXPECT_EQ(p.PrimaryPosition(), Vec2(10, 20));
    p.MoveTo({30, 40});
    p.BeginFrame();
    ExpectFrame(p, {true, false, false}, 1);
    EXPECT_EQ(p.PrimaryPosition(), Vec2(30, 40));
    // The release carries its own position, so the pointer ends at (35, 45) without a MoveTo.
    p.Release({35, 45});
    p.BeginFrame();
    ExpectFrame(p, {false, false, true}, 2);
    EXPECT_EQ(p.PrimaryPosition(), Vec2(35, 45));
    // With no new events, the release edge of frame 2 has to be gone again.
    p.BeginFrame();
    ExpectFrame(p, {false, false, false}, 3);
    // Other buttons are tracked but never primary.
    p.InjectMouseButton(1, true, {0, 0});
    p.BeginFrame();
    ExpectFrame(p, {false, false, false}, 4);
    EXPECT_TRUE(p.MouseButtonHeld(1));
}

TEST(PointerInput, TapWithinOneFrameShowsBothEdges) {
    PointerInput p;
    p.Press({5, 5});
    // Both events land before one BeginFrame, so the final state is up while both edges are still
    // reported. Code that polls just the held state would miss such a tap.
    p.Release({6, 6});
    p.BeginFrame();
    ExpectFrame(p, {false, true, true}, 0);
    p.BeginFrame();
    ExpectFrame(p, {false, false, false}, 1);
}

TEST(PointerInput, FirstFingerOwnsThePrimaryPointer) {
    PointerInput p;
    p.InjectTouch(7, FingerPhase::Down, {100, 100});
    p.BeginFrame();
    ExpectFrame(p, {true, true, false}, 0);
    // A second finger neither presses again nor moves the pointer.
    p.InjectTouch(8, FingerPhase::Down, {500, 500});
    p.InjectTouch(8, FingerPhase::Moved, {510, 510});
    // Finger 7 moves last here, but finger 8 moved too: the position has to follow the owning
    // finger to (120, 100), not (510, 510).
    p.InjectTouch(7, FingerPhase::Moved, {120, 100});
    p.BeginFrame();
    ExpectFrame(p, {true, false, false}, 1);
    EXPECT_EQ(p.PrimaryPosition(), Vec2(120, 100));
    EXPECT_EQ(p.TouchCount(), 2);
    // The mouse cannot take it either while the finger is down.
    p.Press({900, 900});
    p.BeginFrame();
    ExpectFrame(p, {true, false, false}, 2);
    EXPECT_EQ(p.PrimaryPosition(), Vec2(120, 100));
    // Lifting the second finger changes nothing; lifting the first releases.
    p.InjectTouch(8, FingerPhase::Up, {510, 510});
    p.BeginFrame();
    ExpectFrame(p, {true, false, false}, 3);
    // Cancelled ends the touch just as Up does. The mouse button pressed before frame 2 was never
    // released, yet it does not inherit the pointer: frame 4 expects a release, not a hold.
    p.InjectTouch(7, FingerPhase::Cancelled, {125, 100});
    p.BeginFrame();
    ExpectFrame(p, {false, false, true}, 4);
    EXPECT_EQ(p.TouchCount(), 0);
    // Events for fingers never seen are ignored.
    p.InjectTouch(3, FingerPhase::Up, {0, 0});
    p.BeginFrame();
    ExpectFrame(p, {false, false, false}, 5);
}

// The engine is handed a pointer to a member, so the destructor takes the module out before that
// member is destroyed.
class InputModuleTest : public test::EngineFixture {
protected:
    InputModuleTest() { engine.AddModule(&input); }
    ~InputModuleTest() override { engine.RemoveModule(&input); }
    InputModule input;
};

// Records what a behaviour sees of the pointer during OnFrame.
class PointerReader : public Behaviour {
    ARENA_BEHAVIOUR(PointerReader, Behaviour)
public:
    InputModule* input = nullptr;
    int pressedFrames = 0;
    int heldFrames = 0;
    void OnFrame() override {
        // A bool adds 0 or 1, so both counters count frames.
        pressedFrames += input->Pointer().PrimaryPressedThisFrame();
        heldFrames += input->Pointer().PrimaryHeld();
    }
};

TEST_F(InputModuleTest, LatchesInjectedEventsAtTheInputStep) {
    auto* reader = SceneObject::Create("reader")->AddBehaviour<PointerReader>();
    reader->input = engine.FindModule<InputModule>();
    // OnFrame dereferences this pointer, so the test stops here if the lookup failed.
    ASSERT_EQ(reader->input, &input);
    input.Pointer().Press({1, 1});
    engine.RunFrames(3);
    EXPECT_EQ(reader->pressedFrames, 1);
    EXPECT_EQ(reader->heldFrames, 3);
}

TEST(Screen, SizeResetsSafeAreaAndOrientation) {
    Screen s(1080, 2340);
    EXPECT_EQ(s.SafeArea(), Rect(0, 0, 1080, 2340));
    EXPECT_EQ(s.Orientation(), ScreenOrientation::Portrait);
    s.SetSafeArea({0, 90, 1080, 2160});
    EXPECT_EQ(s.SafeArea(), Rect(0, 90, 1080, 2160));
    // The old safe area reached down to 90 + 2160 = 2250, which no longer fits a height of 1080,
    // so the new size brings back the full rectangle.
    s.SetSize(2340, 1080);
    EXPECT_EQ(s.Orientation(), ScreenOrientation::LandscapeLeft);
    EXPECT_EQ(s.SafeArea(), Rect(0, 0, 2340, 1080));
}

TEST(Screen, RejectsImpossibleValuesWithTheirNumbers) {
    Screen s(1080, 1920);
    // Turns a missing throw into the text "no error", so the search for the expected words fails
    // instead of the test passing unnoticed.
    auto message = [](auto&& f) {
        try {
            f();
        } catch (const std::invalid_argument& e) {
            return std::string(e.what());
        }
        return std::string("no error");
    };
    EXPECT_NE(message([&] { s.SetSize(0, 1920); }).find("0 x 1920"), std::string::npos);
    EXPECT_NE(message([&] {
                  // 90 + 2000 = 2090 reaches past the height of 1920.
                  s.SetSafeArea({0, 90, 1080, 2000});
              }).find("outside the 1080 x 1920"),
              std::string::npos);
    EXPECT_NE(message([&] { s.SetSafeArea({0, 0, 0, 100}); }).find("empty"), std::string::npos);
    EXPECT_NE(message([&] { s.SetDpi(-1); }).find("density"), std::string::npos);
    // The refused calls above must leave the earlier size and safe area in place.
    EXPECT_EQ(s.Width(), 1080);
    EXPECT_EQ(s.SafeArea(), Rect(0, 0, 1080, 1920));
}

}  // namespace
