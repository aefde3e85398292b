/*
 * Finds the kit's screens below the manager once, in OnCreate, and from then on passes the game's
 * calls to them. The result screens and the tutorials each form a group that is hidden as a whole
 * before one member is shown, so these calls leave at most one of a group up. Button hits close
 * the result and raise a wired event, leaving what happens next to its listeners. All message
 * overloads end in the same SimpleMessage.
 */
#include "ui/kit/tessal_manager.hpp"

#include <stdexcept>
#include <string>

#include "platform/scene/engine.hpp"
#include "platform/text/time_span_text.hpp"

namespace KelvaneTessal::Core {

void TessalManager::Reflect(engine::TypeBuilder<TessalManager>& t) {
    t.Field("_moneyCounter", &TessalManager::_moneyCounter)
        .Field("_tokenCounter", &TessalManager::_tokenCounter)
        .Field("_timer", &TessalManager::_timer)
#if ARENA_KIT_HAS_PARTICLES
        .Field("confettiMaterial", &TessalManager::confettiMaterial)
#endif
        .Field("loadingScreen", &TessalManager::loadingScreen)
        .Field("unlockScreen", &TessalManager::unlockScreen)
        .Field("startScreen", &TessalManager::startScreen)
        .Field("onNextLevelEvent", &TessalManager::onNextLevelEvent)
        .Field("onRestartLevelEvent", &TessalManager::onRestartLevelEvent)
        .Field("useTimer", &TessalManager::useTimer)
        .Field("useTokens", &TessalManager::useTokens)
        .Field("useCoins", &TessalManager::useCoins)
        .Field("useProgress", &TessalManager::useProgress)
        .Field("useConfetti", &TessalManager::useConfetti)
        .Field("defaultMessageOptions", &TessalManager::defaultMessageOptions)
        .Operation("NextButtonHit", &TessalManager::NextButtonHit)
        .Operation("RestartButtonHit", &TessalManager::RestartButtonHit)
        .Operation("SetStartScreenActive", &TessalManager::SetStartScreenActive)
        .Operation("ShowLoadingScreen", &TessalManager::ShowLoadingScreen)
        .Operation("HideLoadingScreen", &TessalManager::HideLoadingScreen)
        .Operation("HideLevelResultScreen", &TessalManager::HideLevelResultScreen)
        .Operation("HideTutorial", &TessalManager::HideTutorial)
        .Operation("HideMessage", &TessalManager::HideMessage)
        .Operation("Confetti", &TessalManager::Confetti);
}

TessalManager& TessalManager::Instance() {
    // The scene is searched when the cache is empty, as on first use or after Init, and the result
    // is kept for later calls.
    if (!_instance) _instance = engine::FindFirst<TessalManager>();
    if (!_instance) throw std::runtime_error("You need to place 'TessalManager' prefab into scene");
    return *_instance;
}

void TessalManager::OnCreate() {
    const engine::SceneObject& self = Obj();
    _successScreen = self.FindBelow<ScreenSuccess>(true);
    _failScreen = self.FindBelow<ScreenFail>(true);
    _slideTutorial = self.FindBelow<ScreenTutorialSlide>(true);
    _swipeTutorial = self.FindBelow<ScreenTutorialSwipe>(true);
    _swerveTutorial = self.FindBelow<ScreenTutorialSwerve>(true);
    _levelProgress = self.FindBelow<LevelProgress>(true);
    _confetti = particles::FindFirst(self);
    _message = self.FindBelow<SimpleMessage>(true);

    // Must come after the lookups: both calls use the screens without a null check, so the layout
    // has to hold all three tutorials and both result screens. They start hidden, however the
    // layout was saved.
    HideTutorial();
    HideLevelResultScreen();
    SetUseFlags();
#if ARENA_KIT_HAS_PARTICLES
    // confettiMaterial exists just in builds with particles, hence the same condition as in
    // Reflect.
    if (_confetti) particles::SetMaterial(_confetti->Obj(), confettiMaterial);
#endif
}

// The flags take effect when this runs, once from OnCreate, so changing one later does not switch
// its element by itself. useConfetti is not handled here: it is read at each completed level.
// Elements that are missing are skipped.
void TessalManager::SetUseFlags() {
    if (_moneyCounter) _moneyCounter->Obj().SetActive(useCoins);
    if (_levelProgress) _levelProgress->Obj().SetActive(useProgress);
    if (_timer) _timer->Obj().SetActive(useTimer);
    if (_tokenCounter) _tokenCounter->Obj().SetActive(useTokens);
}

void TessalManager::SetStartScreenActive(bool value) {
    startScreen->SetActive(value);
}

void TessalManager::ShowLoadingScreen() {
    loadingScreen->SetActive(true);
}

void TessalManager::HideLoadingScreen() {
    loadingScreen->SetActive(false);
}

void TessalManager::SetLoadingProgress(float /*progress*/) {
    // The loading overlay has no bar; a fraction is accepted so loaders can report one.
}

void TessalManager::ShowLevelCompletedScreen(int level, int collectedMoney) {
    // Takes down a failed screen that is still up, so the two results do not overlap.
    HideLevelResultScreen();
    _successScreen->Show(level, collectedMoney);
    if (useConfetti) Confetti();
}

void TessalManager::ShowLevelFailedScreen(int level) {
    HideLevelResultScreen();
    _failScreen->Show(level);
}

void TessalManager::HideLevelResultScreen() {
    _failScreen->Hide();
    _successScreen->Hide();
}

void TessalManager::NextButtonHit() {
    // Hidden before the event is raised, so a listener that shows a new result screen at once does
    // not have it closed again.
    HideLevelResultScreen();
    onNextLevelEvent.Invoke();
}

void TessalManager::RestartButtonHit() {
    HideLevelResultScreen();
    onRestartLevelEvent.Invoke();
}

void TessalManager::HideTutorial() {
    _slideTutorial->Hide();
    _swipeTutorial->Hide();
    _swerveTutorial->Hide();
}

void TessalManager::ShowTutorial(TutorialType type) {
    HideTutorial();
    switch (type) {
        case TutorialType::Slide:
            _slideTutorial->Show();
            return;
        case TutorialType::Swerve:
            _swerveTutorial->Show();
            return;
        case TutorialType::Swipe:
            _swipeTutorial->Show();
            return;
    }
    // Reached just by values outside the enumeration, such as an integer 7 cast to TutorialType,
    // since each case returns.
    throw std::out_of_range("TessalManager::ShowTutorial: type " + std::to_string(static_cast<int>(type)) +
                            " is not a TutorialType");
}

void TessalManager::Confetti() {
    // A layout without a confetti system simply gets no burst.
    if (!_confetti) return;
    // Local placement kept: the burst sits where the layout put it, relative to the camera.
    if (engine::SceneObject* camera = particles::MainViewObject())
        _confetti->Obj().SetParent(camera, /*keepWorldPlacement=*/false);
    // Also runs when there is no main view object; the burst then plays under its present parent.
    particles::Play(*_confetti);
}

void TessalManager::SetTimerText(int seconds) {
    // 125 seconds reads "02:05", and so does 3725, which is one hour more.
    _timer->SetText(engine::text::MinutesSecondsText(engine::text::TimeSpanFromSeconds(seconds)));
}

void TessalManager::ShowMessage(const std::string& message) {
    // A duration of -1 keeps the message up until HideMessage, and 0.5 centres the text vertically
    // on its anchored position. Options go along with every message, so the style of an earlier
    // one does not linger. The message line fetches its text in its own first frame, which must
    // have run before this.
    _message->Show(message, -1.0f, 0.5f, defaultMessageOptions);
}
void TessalManager::ShowMessage(const std::string& message, float duration) {
    _message->Show(message, duration, 0.5f, defaultMessageOptions);
}
void TessalManager::ShowMessage(const std::string& message, float duration, float verticalAlignment) {
    _message->Show(message, duration, verticalAlignment, defaultMessageOptions);
}
void TessalManager::ShowMessage(const std::string& message, float duration, float verticalAlignment,
                                TessalFontOptions options) {
    _message->Show(message, duration, verticalAlignment, options);
}
void TessalManager::ShowMessage(const std::string& message, TessalFontOptions options) {
    _message->Show(message, -1.0f, 0.5f, options);
}
// Here the single number is the alignment, while in the overload without options it is the
// duration: 1.0f there means one second, here the bottom edge on a message that stays until
// hidden.
void TessalManager::ShowMessage(const std::string& message, float verticalAlignment,
                                TessalFontOptions options) {
    _message->Show(message, -1.0f, verticalAlignment, options);
}

void TessalManager::HideMessage() {
    // The text is still visible on return: it shrinks for 0.12 seconds and is switched off when
    // that tween completes.
    _message->Hide();
}

}  // namespace KelvaneTessal::Core
