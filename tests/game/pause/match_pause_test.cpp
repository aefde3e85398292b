// The pause holds the match still behind its panel and gives everything back as it was.
#include <gtest/gtest.h>

#include "core/pause/match_pause.hpp"
#include "core/slow_motion_controller.hpp"
#include "platform/audio/audio_system.hpp"
#include "platform/scene/time.hpp"
#include "support/engine_fixture.hpp"

namespace {

class Pause : public test::EngineFixture {
protected:
    // The panel must be assigned before the tick, because that first frame lets MatchPause start
    // up, and the tests then expect to find the panel hidden.
    Pause() {
        SlowMotionController::Init();
        engine::SceneObject* root = engine::SceneObject::Create("Pause");
        panel = root->CreateChild("Panel");
        pause = root->AddBehaviour<MatchPause>();
        pause->panel = panel;
        engine.Tick();
    }
    double GameTime() const { return engine::Time::GameTimeAsDouble(); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Tick();
    }

    // MatchPause is never handed this object, yet the tests read the pause and mute state from it.
    // As a member it is built before the constructor body, so it exists before the pause component
    // does.
    engine::AudioSystem audio;
    engine::SceneObject* panel = nullptr;
    MatchPause* pause = nullptr;
};

TEST_F(Pause, StopsGameTimeAndTheAudioUntilResumed) {
    EXPECT_FALSE(panel->ActiveFlag());
    engine::Time::SetTimeScale(0.5f);
    Frames(2);

    pause->Pause();
    EXPECT_TRUE(panel->ActiveFlag());
    EXPECT_TRUE(audio.Paused());
    const double stoppedAt = GameTime();
    Frames(30);
    EXPECT_EQ(GameTime(), stoppedAt);

    pause->Resume();
    EXPECT_FALSE(panel->ActiveFlag());
    EXPECT_FALSE(audio.Paused());
    EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 0.5f);  // the scale from before, not 1
    Frames(6);
    // Six frames of 1/60 s at half scale add 6 * 0.5 / 60 = 0.05 s. Counting from stoppedAt also
    // proves that the 30 paused frames are not caught up after resuming.
    EXPECT_NEAR(GameTime() - stoppedAt, 6 * 0.5 / 60.0, 1e-6);
}

// Losing focus pauses, but regaining it does not undo that. Only the explicit Toggle lets game
// time move again.
TEST_F(Pause, LosingFocusPausesAndComingBackWaitsForThePlayer) {
    engine.SendFocusChanged(false);
    EXPECT_TRUE(pause->IsPaused());
    engine.SendFocusChanged(true);
    EXPECT_TRUE(pause->IsPaused());
    const double stoppedAt = GameTime();
    Frames(5);
    EXPECT_EQ(GameTime(), stoppedAt);
    pause->Toggle();
    EXPECT_FALSE(pause->IsPaused());
    Frames(1);
    EXPECT_GT(GameTime(), stoppedAt);
}

TEST_F(Pause, AnEaseInProgressCannotRestartTimeBehindThePanel) {
    SlowMotionController& slow = SlowMotionController::Instance();
    // Long enough that three frames leave the ease unfinished, so the pause lands in the middle of
    // it. The 120 frames after resuming then give it time to reach its target.
    slow.DurationIn = 1000;
    slow.ToSlowmo();
    Frames(3);
    ASSERT_TRUE(slow.InProgress);
    pause->Pause();
    Frames(10);
    EXPECT_EQ(engine::Time::TimeScale(), 0.0f);
    pause->Resume();
    Frames(120);
    EXPECT_NEAR(engine::Time::TimeScale(), slow.SlowmoTimeScale, 0.01f);  // the ease went on afterwards
}

TEST_F(Pause, TheSettingsButtonsFlipTheSoundTheHapticsAndTheJoystick) {
    Preferences heard;
    int changes = 0;
    pause->onPreferencesChanged = [&](const Preferences& p) {
        heard = p;
        ++changes;
    };
    pause->FlipSound();
    EXPECT_TRUE(audio.Muted());
    pause->FlipJoystick();
    // One call per flip, each carrying the whole set of preferences. The haptics value therefore
    // arrives unchanged, although no flip touched it.
    EXPECT_EQ(changes, 2);
    EXPECT_FALSE(heard.Sound);
    EXPECT_TRUE(heard.FloatingJoystick);
    EXPECT_TRUE(heard.Haptics);

    // Settings read from the file are applied, not echoed back to be written again.
    pause->UsePreferences({});
    EXPECT_FALSE(audio.Muted());
    EXPECT_EQ(changes, 2);
}

}  // namespace
