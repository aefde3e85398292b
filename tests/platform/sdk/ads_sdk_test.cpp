/*
 * Drives the ads SDK one Update at a time and checks which events it raises, in what order and in
 * which frame, for different outcomes, refused shows and a show started from a handler. SetUp
 * turns the events into words in one list, which the tests compare whole once FramesUntilEvents
 * has run Update until something arrived. The last test takes SdkEvent by itself and changes its
 * subscriptions during a raise.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/sdk/ads_sdk.hpp"

using namespace engine;

namespace {

// Records every event of the SDK as one word, in the order raised.
class AdsSdkTest : public ::testing::Test {
protected:
    void SetUp() override {
        ads.RewardedVideoRewarded().Subscribe(
            [this](const AdsReward& r) { events.push_back("rewarded:" + r.rewardName); });
        ads.RewardedVideoClosed().Subscribe([this] { events.push_back("closed"); });
        ads.RewardedVideoShowFailed().Subscribe(
            [this](std::string_view why) { events.push_back("failed:" + std::string(why)); });
        ads.RewardedVideoEnded().Subscribe([this] { events.push_back("ended"); });
        ads.InterstitialClosed().Subscribe([this] { events.push_back("interstitial-closed"); });
    }
    // Frames until something is raised, and what.
    int FramesUntilEvents() {
        // The list must be cleared beforehand, as leftover events would end the count at 1; -1
        // means that 100 updates raised nothing.
        for (int frame = 1; frame <= 100; ++frame) {
            ads.Update();
            if (!events.empty()) return frame;
        }
        return -1;
    }

    std::vector<std::string> events;
    SdkLog log{[](SdkLogLevel, std::string_view) {}};
    AdsSdk ads{AdsSdkSettings{}, log};
};

using Events = std::vector<std::string>;

}  // namespace

TEST_F(AdsSdkTest, RewardedOutcomesRaiseTheirEventsTogetherInALaterFrame) {
    struct Case {
        RewardedOutcome outcome;
        int delay;
        Events expected;
    };
    const Case cases[] = {
        {RewardedOutcome::WatchedToEnd, 1, {"ended", "rewarded:Virtual Item", "closed"}},
        {RewardedOutcome::RewardAfterClose, 3, {"ended", "closed", "rewarded:Virtual Item"}},
        {RewardedOutcome::ClosedEarly, 2, {"closed"}},
        {RewardedOutcome::FailsToShow, 1, {"failed:Rewarded video failed to show"}},
        {RewardedOutcome::ClosedEarly, 0, {"closed"}},  // never within the frame of the show
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.outcome));
        events.clear();
        ads.Settings().rewardedOutcome = c.outcome;
        ads.Settings().delayFrames = c.delay;
        ASSERT_TRUE(ads.IsRewardedVideoAvailable());
        ads.ShowRewardedVideo();
        EXPECT_TRUE(events.empty());
        EXPECT_TRUE(ads.IsShowing());
        // A delay of 3 is met on the third update, while 0 acts as 1, so the result waits for the
        // next Update at the earliest.
        EXPECT_EQ(FramesUntilEvents(), std::max(1, c.delay));
        EXPECT_EQ(events, c.expected);
        EXPECT_FALSE(ads.IsShowing());
    }
    // The same SDK serves all five cases, and the one that failed to show is counted too.
    EXPECT_EQ(ads.RewardedShows(), 5);
}

TEST_F(AdsSdkTest, InterstitialsAndRefusedShows) {
    ads.ShowInterstitial();
    EXPECT_FALSE(ads.IsInterstitialAvailable());  // one is on screen
    ads.ShowRewardedVideo();                      // refused while it is
    EXPECT_EQ(FramesUntilEvents(), 1);
    // The refusal is not raised by the call itself: it waits for the next update and comes after
    // the interstitial's closing.
    EXPECT_EQ(events, (Events{"interstitial-closed", "failed:An ad is already showing"}));

    events.clear();
    ads.Settings().rewardedAvailable = false;
    ads.Settings().interstitialAvailable = false;
    EXPECT_FALSE(ads.IsRewardedVideoAvailable());
    EXPECT_FALSE(ads.IsInterstitialAvailable());
    ads.ShowRewardedVideo();
    ads.ShowInterstitial();  // ignored: nothing to show, nothing raised
    EXPECT_EQ(FramesUntilEvents(), 1);
    EXPECT_EQ(events, (Events{"failed:Rewarded video not available"}));
    events.clear();
    EXPECT_EQ(FramesUntilEvents(), -1);
    // Refused shows are not counted, unlike one that is accepted and then fails.
    EXPECT_EQ(ads.InterstitialShows(), 1);
    EXPECT_EQ(ads.RewardedShows(), 0);
}

TEST_F(AdsSdkTest, AnAdShownFromAnEventHandlerFollowsInItsOwnLaterFrame) {
    ads.InterstitialClosed().Subscribe([this] { ads.ShowRewardedVideo(); });
    ads.Settings().rewardedOutcome = RewardedOutcome::ClosedEarly;
    ads.ShowInterstitial();
    EXPECT_EQ(FramesUntilEvents(), 1);
    // The handler's show has not finished within the same update, and it was not refused either,
    // so the interstitial no longer counts as showing when its handlers run.
    EXPECT_EQ(events, (Events{"interstitial-closed"}));
    events.clear();
    EXPECT_EQ(FramesUntilEvents(), 1);
    EXPECT_EQ(events, (Events{"closed"}));
}

TEST(SdkEvent, HandlersMayUnsubscribeAndSubscribeWhileRaised) {
    SdkEvent<int> event;
    std::vector<std::string> calls;
    SdkSubscription second = 0;
    // The handler captures first by reference inside its own initialiser, which works because it
    // is read only on a raise, after Subscribe has returned.
    SdkSubscription first = event.Subscribe([&](int v) {
        calls.push_back("first" + std::to_string(v));
        event.Unsubscribe(first);   // itself
        event.Unsubscribe(second);  // and a later handler, which is then not called
        event.Subscribe([&](int w) { calls.push_back("added" + std::to_string(w)); });
    });
    second = event.Subscribe([&](int v) { calls.push_back("second" + std::to_string(v)); });
    EXPECT_EQ(event.Subscribe(nullptr), 0u);

    event.Raise(1);
    event.Raise(2);
    // Raise(1) reaches only the first handler: it removes the second before its turn, and the one
    // it adds waits until Raise(2).
    EXPECT_EQ(calls, (std::vector<std::string>{"first1", "added2"}));
    EXPECT_EQ(event.HandlerCount(), 1u);
    EXPECT_FALSE(event.Unsubscribe(first));
    EXPECT_FALSE(event.Unsubscribe(12345));
}
