#pragma once
// Stand-in for the publisher's advertising SDK: rewarded videos and interstitials, whose availability and
// outcome come from settings (there is no ad network here). As with the real SDK, showing an ad never
// answers within the call: the events follow on the main thread in a later frame, raised by Update, which
// the engine calls once per frame before the game's behaviours run.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/sdk/sdk_event.hpp"
#include "platform/sdk/sdk_log.hpp"

namespace engine {

struct AdsReward {
    std::string placementName;
    std::string rewardName;
    int amount = 0;
};

enum class RewardedOutcome {
    WatchedToEnd,      // ended, rewarded, closed
    RewardAfterClose,  // ended, closed, rewarded: some networks report the reward last
    ClosedEarly,       // closed, no reward
    FailsToShow,       // show failed
};

struct AdsSdkSettings {
    bool rewardedAvailable = true;
    bool interstitialAvailable = true;
    RewardedOutcome rewardedOutcome = RewardedOutcome::WatchedToEnd;
    // Frames between a show and its events; at least 1.
    int delayFrames = 1;
    AdsReward reward{"DefaultRewardedVideo", "Virtual Item", 1};
};

// Something on screen that plays the ads in place of the settings deciding their outcome (the window's
// simulated ad screen). It is told of each ad that starts showing and answers later, when the ad is over,
// through FinishRewarded or FinishInterstitial; the SDK then raises the events as it would have.
class AdsPresenter {
public:
    virtual ~AdsPresenter() = default;
    virtual void PresentRewarded() = 0;
    virtual void PresentInterstitial() = 0;
};

class AdsSdk {
public:
    AdsSdk(AdsSdkSettings settings, SdkLog& log);

    bool IsRewardedVideoAvailable() const;
    bool IsInterstitialAvailable() const;
    // Shows an ad; its events follow in a later Update. Asking while an ad is on screen is refused (a
    // rewarded video raises show-failed, an interstitial is ignored with a warning), as is an unavailable
    // rewarded video (show-failed).
    void ShowRewardedVideo();
    void ShowInterstitial();

    // Hands the ads that start showing to `presenter` (null: back to the settings). The presenter must
    // unset itself before it goes away.
    void SetPresenter(AdsPresenter* presenter) { presenter_ = presenter; }
    AdsPresenter* Presenter() const { return presenter_; }
    // How the presented ad ended; its events follow in a later Update. Ignored with a warning when no ad
    // of that kind is showing.
    void FinishRewarded(RewardedOutcome outcome);
    void FinishInterstitial();

    // Advances one frame and raises the events that are due, in the order they were scheduled.
    void Update();

    SdkEvent<const AdsReward&>& RewardedVideoRewarded() { return rewarded_; }
    SdkEvent<>& RewardedVideoClosed() { return rewardedClosed_; }
    SdkEvent<std::string_view>& RewardedVideoShowFailed() { return rewardedShowFailed_; }
    SdkEvent<>& RewardedVideoEnded() { return rewardedEnded_; }
    SdkEvent<>& InterstitialClosed() { return interstitialClosed_; }

    // Settings may change between shows (tests, the headless driver).
    AdsSdkSettings& Settings() { return settings_; }
    bool IsShowing() const { return showing_; }
    int RewardedShows() const { return rewardedShows_; }
    int InterstitialShows() const { return interstitialShows_; }

private:
    enum class EventKind { Rewarded, RewardedClosed, RewardedShowFailed, RewardedEnded, InterstitialClosed };
    struct Pending {
        std::int64_t dueFrame;
        EventKind kind;
        bool endsShow;            // the last event of an ad on screen
        std::string_view reason;  // show-failed only; one of the fixed texts
    };

    enum class Showing { None, Rewarded, Interstitial };

    void Schedule(EventKind kind, bool endsShow, std::string_view reason = {});
    void ScheduleRewarded(RewardedOutcome outcome);
    void Raise(const Pending& event);

    AdsSdkSettings settings_;
    SdkLog* log_;
    std::vector<Pending> pending_;
    std::int64_t frame_ = 0;
    bool showing_ = false;
    Showing presented_ = Showing::None;  // the ad a presenter is playing
    AdsPresenter* presenter_ = nullptr;
    int rewardedShows_ = 0;
    int interstitialShows_ = 0;

    SdkEvent<const AdsReward&> rewarded_;
    SdkEvent<> rewardedClosed_;
    SdkEvent<std::string_view> rewardedShowFailed_;
    SdkEvent<> rewardedEnded_;
    SdkEvent<> interstitialClosed_;
};

}  // namespace engine
