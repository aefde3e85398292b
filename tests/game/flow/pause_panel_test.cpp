// The pause panel as the window shows it, over the real boot scene: its button only during a match, and
// the panel's own buttons.
#include <gtest/gtest.h>

#include "core/level_loader.hpp"
#include "core/pause/match_pause.hpp"
#include "platform/scene/time.hpp"
#include "tests/game/flow/flow_fixture.hpp"

namespace {

// Adds a copy of the pause panel's template to the booted game and works it through its own
// buttons. Start makes the copy before the level is ready and marks it persistent, so that it
// stays through the scene loading that follows. The test then goes from start screen to match,
// pause, resume and win, checking when the button shows and whether game time moves.
class PausePanel : public test::FlowFixture {
protected:
    void Start() {
        Boot();
        engine::FindFirst<LevelLoader>()->levels = {SceneWrapper{2, true}};
        engine::ContentErrors errors;
        auto panel = library->LoadTemplate("templates/ui/PausePanel.json", errors);
        ASSERT_TRUE(panel) << errors.ToString();
        engine::SceneObject* copy = engine::MakeCopy(*panel);
        engine::MakePersistent(*copy);
        pause = copy->GetBehaviour<MatchPause>();
        ASSERT_TRUE(pause);
        UntilReady();
        Frames(1);
    }
    bool ButtonShown() const { return pause->pauseButton->Obj().ActiveInTree(); }
    MatchPause* pause = nullptr;
};

TEST_F(PausePanel, TheButtonShowsOnlyInAMatchAndThePanelHoldsItStill) {
    Start();
    EXPECT_FALSE(ButtonShown()) << "not on the start screen";
    BeginMatch();
    Frames(1);
    EXPECT_TRUE(ButtonShown());

    pause->pauseButton->Press();
    EXPECT_TRUE(pause->IsPaused());
    EXPECT_TRUE(pause->panel->ActiveFlag());
    const double at = engine::Time::GameTimeAsDouble();
    Frames(10);
    // Compared exactly, not nearly: ten paused frames must add nothing at all to the clock.
    EXPECT_EQ(engine::Time::GameTimeAsDouble(), at);
    EXPECT_EQ(pause->soundText->GetText(), "SOUND: ON");
    pause->soundButton->Press();
    EXPECT_EQ(pause->soundText->GetText(), "SOUND: OFF");
    pause->resumeButton->Press();
    EXPECT_FALSE(pause->IsPaused());
    // A single frame is enough for the clock to pass the value sampled during the pause.
    Frames(1);
    EXPECT_GT(engine::Time::GameTimeAsDouble(), at);

    Win();
    Frames(1);
    EXPECT_FALSE(ButtonShown()) << "the match is over";
}

}  // namespace
