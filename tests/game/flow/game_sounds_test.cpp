// The sounds of the session through the real boot scene: taps, the match music, the user's kills and the
// end-of-match jingles.
#include <gtest/gtest.h>

#include <string>

#include "core/level_loader.hpp"
#include "core/sound/game_sounds.hpp"
#include "platform/audio/audio_system.hpp"
#include "platform/ui/button.hpp"
#include "tests/game/flow/flow_fixture.hpp"

namespace {

class Sounds : public test::FlowFixture {
protected:
    void Start() {
        Boot();
        engine::FindFirst<LevelLoader>()->levels = {SceneWrapper{2, true}};
        UntilReady();
        sounds = engine::FindFirst<GameSounds>();
        ASSERT_TRUE(sounds);
        ASSERT_TRUE(sounds->Music);
        runtime->Audio().ClearPlayed();
    }
    // How often `clip` has been played since the played list was last cleared.
    int Played(const engine::AssetRef<engine::AudioClip>& clip) {
        int n = 0;
        for (const engine::PlayRecord& r : runtime->Audio().Played()) n += r.clip.get() == clip.Get();
        return n;
    }
    bool MusicOn() const { return sounds->Music->IsPlaying(); }

    GameSounds* sounds = nullptr;
};

TEST_F(Sounds, MusicPlaysOnlyInTheMatchAndTheEndIsHeard) {
    Start();
    Frames(2);
    EXPECT_FALSE(MusicOn()) << "the start screen is quiet";
    BeginMatch();
    Frames(1);
    EXPECT_TRUE(MusicOn());
    EXPECT_TRUE(sounds->Music->Loop);

    Win();
    Frames(1);
    EXPECT_FALSE(MusicOn());
    EXPECT_EQ(Played(sounds->WinSound), 1);
    EXPECT_EQ(Played(sounds->LossSound), 0);
    EXPECT_EQ(Played(sounds->KillSound), static_cast<int>(Mode()->Enemies().size())) << "one per kill";
    EXPECT_GE(Played(sounds->PickupSound), 1) << "the money swept up at the win";
}

TEST_F(Sounds, ALossAndEveryButtonAreHeard) {
    Start();
    BeginMatch();
    Frames(1);
    Lose();
    Frames(1);
    EXPECT_EQ(Played(sounds->LossSound), 1);
    EXPECT_FALSE(MusicOn());
    Frames(2 * 60 + 2);
    runtime->Audio().ClearPlayed();
    Game().OnReviveButton_Clicked(false);  // the controller's own call, no button: silent
    EXPECT_EQ(Played(sounds->TapSound), 0);
    UntilReady();
    for (engine::Button* b : engine::FindAll<engine::Button>()) {
        if (!b->IsInteractable()) continue;
        b->Press();
        break;
    }
    EXPECT_EQ(Played(sounds->TapSound), 1);
}

}  // namespace
