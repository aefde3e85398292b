#pragma once
// The pause: holds the game still (time scale 0 and the audio paused) behind a panel that resumes, flips
// the player's settings (sound, haptics, fixed or floating joystick) and quits. Escape, the pause button
// and the window losing focus all pause; resuming gives back the time scale and the audio pause exactly
// as they were. While paused it puts the time scale back to 0 after every frame's routines, so an ease
// that was running (slow motion) cannot start time again behind the panel.
//
// The pause button shows only while a match is played. It writes no file itself: whoever hosts it (the
// window build) hears every change of the settings.
#include <functional>

#include "platform/ui/button.hpp"
#include "platform/ui/text.hpp"
#include "services/preferences/preferences.hpp"

class BaseGameMode;
class Player;

class MatchPause : public engine::Behaviour {
    ARENA_BEHAVIOUR(MatchPause, engine::Behaviour)
public:
    static void Reflect(engine::TypeBuilder<MatchPause>& t);

    engine::Ref<engine::SceneObject> panel;
    engine::Ref<engine::Button> pauseButton;
    engine::Ref<engine::Button> resumeButton;
    engine::Ref<engine::Button> soundButton;
    engine::Ref<engine::Button> hapticsButton;
    engine::Ref<engine::Button> joystickButton;
    engine::Ref<engine::Button> quitButton;
    engine::Ref<engine::Text> soundText;
    engine::Ref<engine::Text> hapticsText;
    engine::Ref<engine::Text> joystickText;

    // Heard after every change a button makes to the settings.
    std::function<void(const Preferences&)> onPreferencesChanged;
    // Heard when the quit button is pressed; without it the button does nothing.
    std::function<void()> onQuit;

    bool IsPaused() const { return paused_; }
    void Pause();
    void Resume();
    void Toggle();

    const Preferences& Settings() const { return settings_; }
    // Takes the settings and applies them at once: the audio mute, the haptics switch, the joystick's
    // placement. Does not call onPreferencesChanged (these came from the file, or from a test).
    void UsePreferences(const Preferences& settings);
    void FlipSound();
    void FlipHaptics();
    void FlipJoystick();
    void Quit();

    void OnSwitchedOn() override;
    void OnFirstFrame() override;
    void OnAfterFrame() override;
    void OnFocusChanged(bool focused) override;
    void OnFrame() override;

private:
    void Follow(BaseGameMode& mode);
    void OnMatchBegin();
    void OnMatchOver(Player* leader, bool win);
    void Apply();
    void Changed();
    void ShowLabels();

    Preferences settings_;
    bool paused_ = false;
    bool subscribed_ = false;
    float scaleBefore_ = 1.0f;
    bool audioPausedBefore_ = false;
    engine::Ref<BaseGameMode> mode_;
    bool inMatch_ = false;
};
