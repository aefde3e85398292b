#pragma once
// The root of the studio's UI kit, one in the boot scene above the whole interface. Game code reaches the
// interface through Instance(): it shows and hides the start, loading, result and tutorial screens, the
// message line and the confetti, and hands out the money and token counters and the level line. It keeps
// no game state of its own.
#include <string>

#include "platform/reflect/asset.hpp"
#include "platform/reflect/wired_event.hpp"
#include "platform/scene/behaviour.hpp"
#include "platform/scene/scene_object.hpp"
#include "platform/ui/text.hpp"
#include "ui/kit/coin_counter.hpp"
#include "ui/kit/confetti_particles.hpp"
#include "ui/kit/level_progress.hpp"
#include "ui/kit/screen_fail.hpp"
#include "ui/kit/screen_success.hpp"
#include "ui/kit/screen_tutorial_slide.hpp"
#include "ui/kit/screen_tutorial_swerve.hpp"
#include "ui/kit/screen_tutorial_swipe.hpp"
#include "ui/kit/simple_message.hpp"
#include "ui/kit/tessal_font_options.hpp"
#include "ui/kit/tutorial_type.hpp"

namespace KelvaneTessal::Core {

class TessalManager : public engine::Behaviour {
    ARENA_BEHAVIOUR(TessalManager, engine::Behaviour)
public:
    static void Reflect(engine::TypeBuilder<TessalManager>& t);

    // The one manager in the loaded scenes. Throws std::runtime_error("You need to place 'TessalManager'
    // prefab into scene") when there is none.
    static TessalManager& Instance();
    // Forgets the cached manager (a static start-up hook, like the scene singletons').
    static void Init() { _instance = nullptr; }

    CoinCounter& Monies() const { return *_moneyCounter; }
    CoinCounter& Tokens() const { return *_tokenCounter; }
    LevelProgress& Progress() const { return *_levelProgress; }

    void SetStartScreenActive(bool value);
    void ShowLoadingScreen();
    void HideLoadingScreen();
    void SetLoadingProgress(float progress);

    void ShowLevelCompletedScreen(int level, int collectedMoney);
    void ShowLevelFailedScreen(int level);
    void HideLevelResultScreen();
    void NextButtonHit();
    void RestartButtonHit();

    // Throws std::out_of_range naming "type" for a value outside TutorialType, after hiding all three.
    void ShowTutorial(TutorialType type);
    void HideTutorial();

    void Confetti();
    // "mm:ss" of a span of `seconds`; whole hours are not shown.
    void SetTimerText(int seconds);

    void ShowMessage(const std::string& message);
    void ShowMessage(const std::string& message, float duration);
    void ShowMessage(const std::string& message, float duration, float verticalAlignment);
    void ShowMessage(const std::string& message, float duration, float verticalAlignment,
                     TessalFontOptions options);
    void ShowMessage(const std::string& message, TessalFontOptions options);
    void ShowMessage(const std::string& message, float verticalAlignment, TessalFontOptions options);
    void HideMessage();

    void OnCreate() override;

    // --- editor-set ---
    engine::Ref<CoinCounter> _moneyCounter;
    engine::Ref<CoinCounter> _tokenCounter;
    engine::Ref<engine::Text> _timer;
#if ARENA_KIT_HAS_PARTICLES
    engine::AssetRef<engine::Material> confettiMaterial;
#endif
    engine::Ref<engine::SceneObject> loadingScreen;
    engine::Ref<engine::SceneObject>
        unlockScreen;  // the unlock screen, kept with the layout; nothing here reads it
    engine::Ref<engine::SceneObject> startScreen;
    engine::WiredEvent onNextLevelEvent;
    engine::WiredEvent onRestartLevelEvent;
    bool useTimer = true;
    bool useTokens = true;
    bool useCoins = true;
    bool useProgress = true;
    bool useConfetti = true;
    TessalFontOptions defaultMessageOptions{engine::Color::White(), 100.0f};

    // --- found below the manager when it is created ---
    ScreenFail* FailScreen() const {
        return _failScreen.Get();
    }
    ScreenSuccess* SuccessScreen() const {
        return _successScreen.Get();
    }
    SimpleMessage* Message() const {
        return _message.Get();
    }
    engine::Behaviour* ConfettiSystem() const {
        return _confetti.Get();
    }

private:
    void SetUseFlags();

    static inline engine::Ref<TessalManager> _instance;

    engine::Ref<ScreenFail> _failScreen;
    engine::Ref<ScreenSuccess> _successScreen;
    engine::Ref<ScreenTutorialSlide> _slideTutorial;
    engine::Ref<ScreenTutorialSwipe> _swipeTutorial;
    engine::Ref<ScreenTutorialSwerve> _swerveTutorial;
    engine::Ref<LevelProgress> _levelProgress;
    engine::Ref<engine::Behaviour> _confetti;
    engine::Ref<SimpleMessage> _message;
};

}  // namespace KelvaneTessal::Core
