/*
 * Simulates an ad service by queueing events that Update raises on later frames. A show request is
 * either refused or takes the single showing slot; its outcome then comes from the settings or,
 * with a presenter, from a later Finish call. The slot stays taken until the event marked endsShow
 * comes due, so Update must run every frame for a show to end.
 */
#include "platform/sdk/ads_sdk.hpp"

#include <algorithm>

namespace engine {
namespace {
constexpr std::string_view kNotAvailable = "Rewarded video not available";
constexpr std::string_view kAlreadyShowing = "An ad is already showing";
constexpr std::string_view kFailedToShow = "Rewarded video failed to show";
}  // namespace

AdsSdk::AdsSdk(AdsSdkSettings settings, SdkLog& log) : settings_(std::move(settings)), log_(&log) {
    pending_.reserve(8);
}

bool AdsSdk::IsRewardedVideoAvailable() const {
    return settings_.rewardedAvailable && !showing_;
}
bool AdsSdk::IsInterstitialAvailable() const {
    return settings_.interstitialAvailable && !showing_;
}

// A delay of zero or less becomes 1, so at frame 10 the event is due at 11. An event queued by a
// handler is thus never due in the same Update, which lets its loop end. The reason is a view, so
// its text must outlive the queue.
void AdsSdk::Schedule(EventKind kind, bool endsShow, std::string_view reason) {
    std::int64_t delay = std::max(1, settings_.delayFrames);
    pending_.push_back({frame_ + delay, kind, endsShow, reason});
}

void AdsSdk::ShowRewardedVideo() {
    if (showing_) {
        // endsShow is false because this refusal must not free the slot held by the ad already
        // running.
        Schedule(EventKind::RewardedShowFailed, false, kAlreadyShowing);
        return;
    }
    if (!settings_.rewardedAvailable) {
        Schedule(EventKind::RewardedShowFailed, false, kNotAvailable);
        return;
    }
    ++rewardedShows_;
    showing_ = true;
    if (presenter_) {
        // Set before the call, so a presenter that finishes at once passes the check in
        // FinishRewarded.
        presented_ = Showing::Rewarded;
        presenter_->PresentRewarded();
        return;
    }
    ScheduleRewarded(settings_.rewardedOutcome);
}

void AdsSdk::ScheduleRewarded(RewardedOutcome outcome) {
    switch (outcome) {
        case RewardedOutcome::WatchedToEnd:
            // All three fall due on the same frame; Update takes the first due entry, so they are
            // raised in the order queued.
            Schedule(EventKind::RewardedEnded, false);
            Schedule(EventKind::Rewarded, false);
            Schedule(EventKind::RewardedClosed, true);
            break;
        case RewardedOutcome::RewardAfterClose:
            Schedule(EventKind::RewardedEnded, false);
            // The slot is still held here: a show requested from the closed handler is refused
            // until the reward comes.
            Schedule(EventKind::RewardedClosed, false);
            Schedule(EventKind::Rewarded, true);
            break;
        case RewardedOutcome::ClosedEarly:
            Schedule(EventKind::RewardedClosed, true);
            break;
        case RewardedOutcome::FailsToShow:
            Schedule(EventKind::RewardedShowFailed, true, kFailedToShow);
            break;
    }
}

void AdsSdk::FinishRewarded(RewardedOutcome outcome) {
    if (presented_ != Showing::Rewarded) {
        log_->Warning("Ads: a rewarded video was finished but none is on screen; ignored");
        return;
    }
    // Cleared so a second finish only logs a warning, while showing_ stays set until the closing
    // event.
    presented_ = Showing::None;
    ScheduleRewarded(outcome);
}

void AdsSdk::FinishInterstitial() {
    if (presented_ != Showing::Interstitial) {
        log_->Warning("Ads: an interstitial was finished but none is on screen; ignored");
        return;
    }
    presented_ = Showing::None;
    Schedule(EventKind::InterstitialClosed, true);
}

void AdsSdk::ShowInterstitial() {
    if (showing_) {
        // Unlike a rewarded video, a refused interstitial raises no event, so callers get only the
        // log line.
        log_->Warning("Ads: interstitial requested while an ad is showing; ignored");
        return;
    }
    if (!settings_.interstitialAvailable) {
        log_->Warning("Ads: interstitial requested but none is available; ignored");
        return;
    }
    ++interstitialShows_;
    showing_ = true;
    if (presenter_) {
        presented_ = Showing::Interstitial;
        presenter_->PresentInterstitial();
        return;
    }
    Schedule(EventKind::InterstitialClosed, true);
}

void AdsSdk::Update() {
    ++frame_;
    // One due event at a time, taken off the queue before it is raised: a handler may show the next ad,
    // which appends to the queue (always for a later frame).
    while (true) {
        auto due = std::find_if(pending_.begin(), pending_.end(),
                                [this](const Pending& p) { return p.dueFrame <= frame_; });
        if (due == pending_.end()) break;
        // Copied because the erase invalidates the iterator.
        Pending event = *due;
        pending_.erase(due);
        // Freed before raising, so the handler of the last event can already show another ad.
        if (event.endsShow) showing_ = false;
        Raise(event);
    }
}

void AdsSdk::Raise(const Pending& event) {
    switch (event.kind) {
        case EventKind::Rewarded:
            rewarded_.Raise(settings_.reward);
            break;
        case EventKind::RewardedClosed:
            rewardedClosed_.Raise();
            break;
        case EventKind::RewardedEnded:
            rewardedEnded_.Raise();
            break;
        case EventKind::InterstitialClosed:
            interstitialClosed_.Raise();
            break;
        case EventKind::RewardedShowFailed:
            rewardedShowFailed_.Raise(event.reason);
            break;
    }
}

}  // namespace engine
