/*
 * Plays the part of an ad presenter for the ads SDK. While enabled it is registered as the SDK's
 * presenter; a Present call opens the panel and starts a countdown, each frame runs that down, and
 * Close hides the panel and reports the outcome to the SDK. The current kind is the state the rest
 * hangs on: None means no ad is showing, and frames and Close then do nothing. The SDK is held
 * weakly, so this screen does not keep it alive.
 */
#include "ui/ads/simulated_ad_screen.hpp"

#include <cmath>

#include "platform/scene/time.hpp"
#include "platform/sdk/sdk_services.hpp"
#include "platform/text/number_text.hpp"

void SimulatedAdScreen::Reflect(engine::TypeBuilder<SimulatedAdScreen>& t) {
    t.Field("panel", &SimulatedAdScreen::panel)
        .Field("titleText", &SimulatedAdScreen::titleText)
        .Field("countdownText", &SimulatedAdScreen::countdownText)
        .Field("closeButton", &SimulatedAdScreen::closeButton)
        .Field("RewardedSeconds", &SimulatedAdScreen::RewardedSeconds)
        .Field("InterstitialSeconds", &SimulatedAdScreen::InterstitialSeconds)
        .Operation("Close", &SimulatedAdScreen::Close);
}

void SimulatedAdScreen::Attach(const std::shared_ptr<engine::AdsSdk>& sdk) {
    // Withdraws from the previous SDK while sdk_ still points to it; after the assignment it could
    // no longer be reached from here.
    Register(false);
    sdk_ = sdk;
    attached_ = true;
    // When the screen is not live, registration is left to OnSwitchedOn.
    if (IsLive()) Register(true);
}

void SimulatedAdScreen::Register(bool on) {
    // An SDK given through Attach has precedence, so the services are asked only when there was
    // none.
    if (on && !attached_) {
        if (engine::SdkServices* services = engine::SdkServices::Current()) sdk_ = services->AdsHandle();
    }
    std::shared_ptr<engine::AdsSdk> sdk = sdk_.lock();
    if (!sdk) return;
    if (on) {
        sdk->SetPresenter(this);
    } else if (sdk->Presenter() == this) {
        // Clears the slot only while this screen holds it, so a presenter that has since taken
        // over stays registered.
        sdk->SetPresenter(nullptr);
    }
}

void SimulatedAdScreen::OnSwitchedOn() {
    if (panel && kind_ == Kind::None) panel->SetActive(false);
    // The subscription outlives switching off, and the flag keeps a second switch-on from adding
    // another.
    if (closeButton && !subscribed_) {
        closeButton->OnClick.Subscribe(this, &SimulatedAdScreen::Close);
        subscribed_ = true;
    }
    Register(true);
}

void SimulatedAdScreen::OnSwitchedOff() {
    // An ad still on screen ends as if closed at once, so the game is never left waiting for it.
    if (kind_ != Kind::None) Close();
    Register(false);
}

void SimulatedAdScreen::PresentRewarded() {
    Open(Kind::Rewarded, RewardedSeconds);
}

void SimulatedAdScreen::PresentInterstitial() {
    Open(Kind::Interstitial, InterstitialSeconds);
}

void SimulatedAdScreen::Open(Kind kind, float seconds) {
    kind_ = kind;
    secondsLeft_ = seconds;
    // -1 is never a displayed count, so the first WriteCountdown always writes the text, even if
    // the last ad ended on the same number.
    shownSeconds_ = -1;
    if (titleText) titleText->SetText(kind == Kind::Rewarded ? "Rewarded video" : "Advertisement");
    if (panel) panel->SetActive(true);
    WriteCountdown();
}

void SimulatedAdScreen::Close() {
    if (kind_ == Kind::None) return;
    const Kind kind = kind_;
    const bool watched = secondsLeft_ <= 0.0f;
    // Reset before the SDK is told, so a Close called from its callbacks returns at once and the
    // outcome is reported a single time.
    kind_ = Kind::None;
    if (panel) panel->SetActive(false);
    std::shared_ptr<engine::AdsSdk> sdk = sdk_.lock();
    if (!sdk) return;
    if (kind == Kind::Rewarded) {
        sdk->FinishRewarded(watched ? engine::RewardedOutcome::WatchedToEnd
                                    : engine::RewardedOutcome::ClosedEarly);
    } else {
        sdk->FinishInterstitial();
    }
}

void SimulatedAdScreen::OnFrame() {
    if (kind_ == Kind::None) return;
    // Ads play in real time: slow motion and pause do not stretch them.
    secondsLeft_ -= engine::Time::RealFrameStep();
    WriteCountdown();
}

void SimulatedAdScreen::WriteCountdown() {
    if (!countdownText) return;
    // Rounded up so that a started second still counts: 4.2 shows 5, 0.3 shows 1, and at 0 or
    // below the text becomes "Close", the same point from which a rewarded ad counts as watched.
    const int whole = secondsLeft_ > 0.0f ? static_cast<int>(std::ceil(secondsLeft_)) : 0;
    if (whole == shownSeconds_) return;  // the text changes once a second, not every frame
    shownSeconds_ = whole;
    countdownText->SetText(whole > 0 ? engine::text::DecimalText(whole) : std::string("Close"));
}
