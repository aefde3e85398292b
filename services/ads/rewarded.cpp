/*
 * Relays ad requests to the SDK and turns its events back into one-shot results. Boot subscribes
 * the static handlers, and Reset undoes that, so Boot can run again at the next load. A rewarded
 * request clears two flags, and the reward and close handlers read them to decide which result to
 * report. Interstitials pass a time gate first, and their close event reports success.
 */
#include "services/ads/rewarded.hpp"

#include "platform/sdk/sdk_services.hpp"
#include "progress/save/wall_clock.hpp"

Rewarded::State Rewarded::s_;

engine::AdsSdk* Rewarded::Sdk() {
    engine::SdkServices* services = engine::SdkServices::Current();
    return services ? &services->Ads() : nullptr;
}

void Rewarded::Reset() {
    s_.inited = false;
    // The earliest possible time lets an interstitial through the spacing check until Boot sets a
    // real one.
    s_.nextInterstitialIn = Clock::time_point::min();
    // The weak handle locks only while the subscribed SDK still lives. The tokens must be used
    // here, before they are overwritten below.
    if (std::shared_ptr<engine::AdsSdk> sdk = s_.sdk.lock()) {
        Subscriptions& sub = s_.subscriptions;
        sdk->RewardedVideoRewarded().Unsubscribe(sub.rewarded);
        sdk->RewardedVideoClosed().Unsubscribe(sub.closed);
        sdk->RewardedVideoShowFailed().Unsubscribe(sub.showFailed);
        sdk->RewardedVideoEnded().Unsubscribe(sub.ended);
        sdk->InterstitialClosed().Unsubscribe(sub.interstitialClosed);
    }
    s_.sdk.reset();
    s_.subscriptions = Subscriptions{};
}

void Rewarded::Boot() {
    // A second round of subscriptions would run each handler twice per event.
    if (s_.inited) return;
    engine::SdkServices* services = engine::SdkServices::Current();
    if (!services) return;  // nothing to subscribe to: stays unbooted, and nothing is available
    // The first interstitial also waits a full period: with 45 seconds and a boot at second 100,
    // requests are refused until second 145.
    s_.nextInterstitialIn = WallClock::Now() + std::chrono::seconds(InterstitialPeriodSec);
    engine::AdsSdk& sdk = services->Ads();
    Subscriptions& sub = s_.subscriptions;
    sub.rewarded = sdk.RewardedVideoRewarded().Subscribe([](const engine::AdsReward&) { OnRewarded(); });
    sub.closed = sdk.RewardedVideoClosed().Subscribe([] { OnRewardedClosed(); });
    sub.showFailed = sdk.RewardedVideoShowFailed().Subscribe([](std::string_view) {});
    sub.ended = sdk.RewardedVideoEnded().Subscribe([] {});
    sub.interstitialClosed = sdk.InterstitialClosed().Subscribe([] { OnInterstitialClosed(); });
    s_.sdk = services->AdsHandle();
    s_.inited = true;
}

void Rewarded::ShowInterstitial() {
    Clock::time_point now = WallClock::Now();
    if (now < s_.nextInterstitialIn) {
        Notify(InterstitialShown, false);
        return;
    }
    // Moves on whether or not one turns out to be available.
    s_.nextInterstitialIn = now + std::chrono::seconds(InterstitialPeriodSec);
    engine::AdsSdk* sdk = Sdk();
    if (sdk && sdk->IsInterstitialAvailable()) {
        sdk->ShowInterstitial();  // the closed event reports it
    } else {
        Notify(InterstitialShown, false);
    }
}

bool Rewarded::ShowRewarded() {
    engine::AdsSdk* sdk = Sdk();
    if (!sdk || !sdk->IsRewardedVideoAvailable()) return false;
    s_.rewardedHasBeenShown = false;
    s_.rewardedCallbackCalled = false;
    sdk->ShowRewardedVideo();
    return true;
}

bool Rewarded::HasRewarded() {
    engine::AdsSdk* sdk = Sdk();
    return sdk && sdk->IsRewardedVideoAvailable();
}

bool Rewarded::IsInterstitialAvailable() {
    engine::AdsSdk* sdk = Sdk();
    return sdk && sdk->IsInterstitialAvailable();
}

void Rewarded::OnRewarded() {
    s_.rewardedHasBeenShown = true;
    if (!s_.rewardedCallbackCalled) Notify(RewardedShown, true);
    s_.rewardedCallbackCalled = true;
}

// A close after the reward stays silent, as OnRewarded has already reported true. Without a reward
// it reports false, and the flag then keeps a later reward event from reporting again.
void Rewarded::OnRewardedClosed() {
    if (s_.rewardedHasBeenShown) return;
    if (!s_.rewardedCallbackCalled) Notify(RewardedShown, false);
    s_.rewardedCallbackCalled = true;
}

void Rewarded::OnInterstitialClosed() {
    Notify(InterstitialShown, true);
}

void Rewarded::Notify(const std::function<void(bool)>& callback, bool result) {
    if (!callback) return;
    // A copy: the callback may replace itself (the next request) while it runs.
    std::function<void(bool)> call = callback;
    call(result);
}
