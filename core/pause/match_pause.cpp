/*
 * Stops game time and audio while the pause panel is up and puts back what was there before.
 * OnFrame looks for a game mode and follows its events, which decide through inMatch_ whether the
 * pause button shows. The panel's setting buttons change settings_, and Apply pushes that to
 * audio, haptics and joystick. Pause and Resume work as a pair around the saved scaleBefore_ and
 * audioPausedBefore_, so code that stops time for the panel should go through them.
 */
#include "core/pause/match_pause.hpp"

#include "core/base_game_mode.hpp"
#include "core/game_controller.hpp"
#include "platform/audio/audio_system.hpp"
#include "platform/scene/engine.hpp"
#include "platform/scene/time.hpp"
#include "platform/sdk/sdk_services.hpp"
#include "platform/ui/joystick.hpp"

void MatchPause::Reflect(engine::TypeBuilder<MatchPause>& t) {
    t.Field("panel", &MatchPause::panel)
        .Field("pauseButton", &MatchPause::pauseButton)
        .Field("resumeButton", &MatchPause::resumeButton)
        .Field("soundButton", &MatchPause::soundButton)
        .Field("hapticsButton", &MatchPause::hapticsButton)
        .Field("joystickButton", &MatchPause::joystickButton)
        .Field("quitButton", &MatchPause::quitButton)
        .Field("soundText", &MatchPause::soundText)
        .Field("hapticsText", &MatchPause::hapticsText)
        .Field("joystickText", &MatchPause::joystickText)
        .Operation("Pause", &MatchPause::Pause)
        .Operation("Resume", &MatchPause::Resume);
}

void MatchPause::OnSwitchedOn() {
    // Being switched on again must not subscribe twice, or one click would run its handler twice
    // and a setting would flip straight back.
    if (subscribed_) return;
    subscribed_ = true;
    if (pauseButton) pauseButton->OnClick.Subscribe(this, &MatchPause::Pause);
    if (resumeButton) resumeButton->OnClick.Subscribe(this, &MatchPause::Resume);
    if (soundButton) soundButton->OnClick.Subscribe(this, &MatchPause::FlipSound);
    if (hapticsButton) hapticsButton->OnClick.Subscribe(this, &MatchPause::FlipHaptics);
    if (joystickButton) joystickButton->OnClick.Subscribe(this, &MatchPause::FlipJoystick);
    if (quitButton) quitButton->OnClick.Subscribe(this, &MatchPause::Quit);
}

void MatchPause::OnFirstFrame() {
    // A pause can come before the first frame, for example through lost focus; its panel then
    // stays up.
    if (panel && !paused_) panel->SetActive(false);
    if (pauseButton) pauseButton->Obj().SetActive(false);
    Apply();
}

void MatchPause::OnFrame() {
    // Searches every frame until a mode turns up, and again whenever mode_ is empty, so this
    // object need not be created after the mode.
    if (!mode_) {
        BaseGameMode* mode = engine::FindFirst<BaseGameMode>();
        if (mode) Follow(*mode);
    }
    const bool shown = inMatch_ && mode_ && !paused_;
    // Compares with the current flag first, so SetActive is called only on a change.
    if (pauseButton && pauseButton->Obj().ActiveFlag() != shown) pauseButton->Obj().SetActive(shown);
}

void MatchPause::Follow(BaseGameMode& mode) {
    mode_ = &mode;
    inMatch_ = false;
    mode.OnGameBegin.Subscribe(this, &MatchPause::OnMatchBegin);
    // A revive follows a game over, which cleared inMatch_, so it sets the flag again just as a
    // begin does.
    mode.OnGameRevive.Subscribe(this, &MatchPause::OnMatchBegin);
    mode.OnGameOver.Subscribe(this, &MatchPause::OnMatchOver);
}

void MatchPause::OnMatchBegin() {
    inMatch_ = true;
}

void MatchPause::OnMatchOver(Player* /*leader*/, bool /*win*/) {
    inMatch_ = false;
}

void MatchPause::Pause() {
    // A second call, such as lost focus while the panel is open, would save the scale 0 as
    // scaleBefore_, and Resume would then leave time stopped.
    if (paused_) return;
    paused_ = true;
    scaleBefore_ = engine::Time::TimeScale();
    audioPausedBefore_ = engine::AudioPaused();
    engine::Time::SetTimeScale(0.0f);
    engine::SetAudioPaused(true);
    if (panel) panel->SetActive(true);
    ShowLabels();
}

void MatchPause::Resume() {
    if (!paused_) return;
    paused_ = false;
    // Restores the saved values rather than 1 and unpaused: a match paused at scale 0.5 goes on at
    // 0.5, and audio that was already paused stays so.
    engine::Time::SetTimeScale(scaleBefore_);
    engine::SetAudioPaused(audioPausedBefore_);
    if (panel) panel->SetActive(false);
}

void MatchPause::Toggle() {
    if (paused_)
        Resume();
    else
        Pause();
}

void MatchPause::OnAfterFrame() {
    // Other code may set the scale during a pause, so zero is forced again after the frame. That
    // other value is not saved; Resume returns to the scale from before the pause.
    if (paused_ && engine::Time::TimeScale() != 0.0f) engine::Time::SetTimeScale(0.0f);
}

void MatchPause::OnFocusChanged(bool focused) {
    // Coming back leaves the panel up: the player resumes when ready.
    if (!focused) Pause();
}

void MatchPause::UsePreferences(const Preferences& settings) {
    // Settings handed in from outside take effect without calling onPreferencesChanged, so whoever
    // supplies them is not notified of its own values.
    settings_ = settings;
    Apply();
}

void MatchPause::FlipSound() {
    settings_.Sound = !settings_.Sound;
    Changed();
}

void MatchPause::FlipHaptics() {
    settings_.Haptics = !settings_.Haptics;
    Changed();
}

void MatchPause::FlipJoystick() {
    settings_.FloatingJoystick = !settings_.FloatingJoystick;
    Changed();
}

void MatchPause::Quit() {
    // Leaves the pause as it is: time and audio stay stopped until Resume is called.
    if (onQuit) onQuit();
}

void MatchPause::Changed() {
    // Applied first, so the callback runs with the new settings already in force.
    Apply();
    if (onPreferencesChanged) onPreferencesChanged(settings_);
}

void MatchPause::Apply() {
    // Muting is separate from the audio pause: switching sound on in the panel lifts the mute, but
    // audio stays paused until Resume. A target that does not exist yet is skipped, and a later
    // Apply reaches it from settings_.
    if (engine::AudioSystem* audio = engine::AudioSystem::Current()) audio->SetMuted(!settings_.Sound);
    if (engine::SdkServices* services = engine::SdkServices::Current())
        services->GetHaptics().SetEnabled(settings_.Haptics);
    // The joystick is switched off between matches, so it is reached through the controller that holds it.
    if (GameController* game = engine::FindFirst<GameController>())
        if (game->Joystick)
            game->Joystick->SetPlacement(settings_.FloatingJoystick ? engine::JoystickPlacement::Floating
                                                                    : engine::JoystickPlacement::Fixed);
    ShowLabels();
}

void MatchPause::ShowLabels() {
    // The labels name the current state, not what a press would do.
    if (soundText) soundText->SetText(settings_.Sound ? "SOUND: ON" : "SOUND: OFF");
    if (hapticsText) hapticsText->SetText(settings_.Haptics ? "HAPTICS: ON" : "HAPTICS: OFF");
    if (joystickText)
        joystickText->SetText(settings_.FloatingJoystick ? "JOYSTICK: FLOATING" : "JOYSTICK: FIXED");
}
