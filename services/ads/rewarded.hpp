#pragma once
// The game's whole interface to advertising: rewarded videos (revive, five-fold claim) and interstitials
// (declining either offer). It spaces interstitial attempts by a period on the wall clock, turns the ads
// SDK's events into one result callback per request, and answers "not shown" at once when an
// interstitial is refused or unavailable.
//
// The state is static, one per process, as the result screens reach it without a reference; Reset,
// registered as a start-up hook, returns it to its initial values at every load.
#include <chrono>
#include <functional>
#include <memory>

#include "platform/sdk/ads_sdk.hpp"
#include "platform/sdk/sdk_event.hpp"

class Rewarded {
public:
    using Clock = std::chrono::system_clock;

    // Minimum spacing of interstitial attempts, in seconds.
    static inline int InterstitialPeriodSec = 45;
    // The current request's result callbacks; callers set them right before each request.
    static inline std::function<void(bool)> RewardedShown;
    static inline std::function<void(bool)> InterstitialShown;

    // Start-up: not booted, the interstitial clock at its earliest, the SDK handlers unsubscribed.
    static void Reset();
    // Subscribes to the SDK's events once and starts the interstitial clock.
    static void Boot();
    // The result arrives through InterstitialShown: true once an interstitial was shown and closed, false
    // (within the call) when it was refused by the spacing or none is available.
    static void ShowInterstitial();
    // False when no rewarded video is available (and then no callback follows). The result arrives
    // through RewardedShown: true when the reward was earned, false when the video closed without it.
    static bool ShowRewarded();
    static bool HasRewarded();
    static bool IsInterstitialAvailable();

    // For tests and the debug overlay.
    static bool IsBooted() { return s_.inited; }
    static Clock::time_point NextInterstitialIn() { return s_.nextInterstitialIn; }
    static bool RewardedHasBeenShown() { return s_.rewardedHasBeenShown; }
    static bool RewardedCallbackCalled() { return s_.rewardedCallbackCalled; }

private:
    struct Subscriptions {
        engine::SdkSubscription rewarded = 0;
        engine::SdkSubscription closed = 0;
        engine::SdkSubscription showFailed = 0;
        engine::SdkSubscription ended = 0;
        engine::SdkSubscription interstitialClosed = 0;
    };
    struct State {
        bool inited = false;
        Clock::time_point nextInterstitialIn = Clock::time_point::min();
        bool rewardedHasBeenShown = false;
        bool rewardedCallbackCalled = false;
        // The SDK the handlers are subscribed to; it may be gone by the next load.
        std::weak_ptr<engine::AdsSdk> sdk;
        Subscriptions subscriptions;
    };

    static engine::AdsSdk* Sdk();
    static void OnRewarded();
    static void OnRewardedClosed();
    static void OnInterstitialClosed();
    static void Notify(const std::function<void(bool)>& callback, bool result);

    static State s_;
};
