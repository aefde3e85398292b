#pragma once
// The window's stand-in for an ad network's full-screen ad: while the ads SDK shows an ad, a panel covers
// the screen with a countdown and a close button. Closing a rewarded video after the countdown has run
// out earns the reward; closing it earlier closes it without one; an interstitial closes whenever the
// button is pressed. The SDK raises its usual events once the panel is closed.
//
// Put the SimulatedAdScreen template in the boot scene (or instantiate it) to switch it on: while enabled
// it presents the ads of the run's SDK services, or of the SDK given to Attach.
#include <memory>

#include "platform/scene/behaviour.hpp"
#include "platform/scene/scene_object.hpp"
#include "platform/sdk/ads_sdk.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/text.hpp"

class SimulatedAdScreen : public engine::Behaviour, public engine::AdsPresenter {
    ARENA_BEHAVIOUR(SimulatedAdScreen, engine::Behaviour)
public:
    static void Reflect(engine::TypeBuilder<SimulatedAdScreen>& t);

    engine::Ref<engine::SceneObject> panel;
    engine::Ref<engine::Text> titleText;
    engine::Ref<engine::Text> countdownText;
    engine::Ref<engine::Button> closeButton;
    float RewardedSeconds = 5.0f;
    float InterstitialSeconds = 3.0f;

    // Presents the ads of `sdk` instead of the run's services.
    void Attach(const std::shared_ptr<engine::AdsSdk>& sdk);
    // What the close button does.
    void Close();

    bool IsShowing() const { return kind_ != Kind::None; }
    float SecondsLeft() const { return secondsLeft_; }

    void PresentRewarded() override;
    void PresentInterstitial() override;

    void OnSwitchedOn() override;
    void OnSwitchedOff() override;
    void OnFrame() override;

private:
    enum class Kind { None, Rewarded, Interstitial };
    void Open(Kind kind, float seconds);
    void Register(bool on);
    void WriteCountdown();

    std::weak_ptr<engine::AdsSdk> sdk_;
    bool attached_ = false;
    bool subscribed_ = false;  // given an SDK by Attach: do not look for the services'
    Kind kind_ = Kind::None;
    float secondsLeft_ = 0.0f;
    int shownSeconds_ = -1;
};
