// The ads wrapper's state machine, driven by the ads SDK's settings and engine frames: the SDK raises its
// events at the start of a later frame, as it would on a phone.
#include <gtest/gtest.h>

#include "game/services/sdk_fixture.hpp"
#include "services/ads/rewarded.hpp"

using engine::RewardedOutcome;

namespace {

class RewardedTest : public test::SdkFixture {
protected:
    RewardedTest() {
        Start();
        Rewarded::RewardedShown = [this](bool r) { rewarded.push_back(r); };
        Rewarded::InterstitialShown = [this](bool r) { interstitial.push_back(r); };
    }

    void Frames(int n = 3) { engine->RunFrames(n); }

    std::vector<bool> rewarded;
    std::vector<bool> interstitial;
};

}  // namespace

TEST_F(RewardedTest, BootingTwiceSubscribesOnceAndTheLoadResetUnsubscribes) {
    Rewarded::Boot();
    Rewarded::Boot();
    EXPECT_TRUE(Rewarded::IsBooted());
    EXPECT_EQ(services->Ads().RewardedVideoRewarded().HandlerCount(), 1u);
    EXPECT_EQ(services->Ads().InterstitialClosed().HandlerCount(), 1u);
    ASSERT_TRUE(Rewarded::ShowRewarded());
    EXPECT_TRUE(rewarded.empty());  // never within the call
    Frames();
    EXPECT_EQ(rewarded, std::vector<bool>{true});

    Rewarded::Reset();
    EXPECT_FALSE(Rewarded::IsBooted());
    EXPECT_EQ(Rewarded::NextInterstitialIn(), Rewarded::Clock::time_point::min());
    EXPECT_EQ(services->Ads().RewardedVideoRewarded().HandlerCount(), 0u);
    EXPECT_EQ(services->Ads().RewardedVideoClosed().HandlerCount(), 0u);
    EXPECT_EQ(services->Ads().RewardedVideoShowFailed().HandlerCount(), 0u);
    EXPECT_EQ(services->Ads().RewardedVideoEnded().HandlerCount(), 0u);
    EXPECT_EQ(services->Ads().InterstitialClosed().HandlerCount(), 0u);

    Rewarded::Boot();
    Restart();  // the old SDK is gone when the next load resets
    EXPECT_FALSE(Rewarded::IsBooted());
}

TEST_F(RewardedTest, InterstitialsAreSpacedByThePeriodOnTheWallClock) {
    Rewarded::Boot();
    auto first = Rewarded::NextInterstitialIn();
    EXPECT_EQ(first, engine::Time::Now() + std::chrono::seconds(45));

    Rewarded::ShowInterstitial();  // right after the first boot: refused at once
    EXPECT_EQ(interstitial, std::vector<bool>{false});
    EXPECT_EQ(Rewarded::NextInterstitialIn(), first);

    Advance(46);
    services->Ads().Settings().interstitialAvailable = false;
    Rewarded::ShowInterstitial();  // permitted but none available: refused, and the clock moves on
    EXPECT_EQ(interstitial, (std::vector<bool>{false, false}));
    EXPECT_EQ(Rewarded::NextInterstitialIn(), engine::Time::Now() + std::chrono::seconds(45));

    services->Ads().Settings().interstitialAvailable = true;
    Advance(44);
    Rewarded::ShowInterstitial();
    EXPECT_EQ(services->Ads().InterstitialShows(), 0);
    Advance(1.5);
    Rewarded::ShowInterstitial();
    EXPECT_EQ(services->Ads().InterstitialShows(), 1);
    EXPECT_EQ(interstitial.size(), 3u);
    Frames();
    EXPECT_EQ(interstitial, (std::vector<bool>{false, false, false, true}));
}

TEST_F(RewardedTest, AShortPeriodSetBeforeBootPermitsTheNextSecond) {
    Rewarded::InterstitialPeriodSec = 1;
    Rewarded::Boot();
    Advance(1);
    Rewarded::ShowInterstitial();
    Frames();
    EXPECT_EQ(interstitial, std::vector<bool>{true});
    EXPECT_TRUE(rewarded.empty());
}

// The first of rewarded and closed decides the one result of a rewarded video.
TEST_F(RewardedTest, EachRewardedVideoGivesAtMostOneResult) {
    struct Case {
        RewardedOutcome outcome;
        std::vector<bool> results;
    };
    const Case cases[] = {{RewardedOutcome::WatchedToEnd, {true}},
                          {RewardedOutcome::ClosedEarly, {false}},
                          {RewardedOutcome::RewardAfterClose, {false}},
                          {RewardedOutcome::FailsToShow, {}}};
    Rewarded::Boot();
    auto interstitialClock = Rewarded::NextInterstitialIn();
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.outcome));
        rewarded.clear();
        services->Ads().Settings().rewardedOutcome = c.outcome;
        ASSERT_TRUE(Rewarded::ShowRewarded());
        EXPECT_FALSE(Rewarded::RewardedHasBeenShown());
        EXPECT_FALSE(Rewarded::RewardedCallbackCalled());
        Frames();
        EXPECT_EQ(rewarded, c.results);
    }
    EXPECT_EQ(Rewarded::NextInterstitialIn(), interstitialClock);  // rewarded videos leave it alone
}

TEST_F(RewardedTest, NoRewardedVideoAvailableReturnsFalseAndChangesNothing) {
    Rewarded::Boot();
    ASSERT_TRUE(Rewarded::ShowRewarded());
    Frames();  // rewarded: both flags set
    services->Ads().Settings().rewardedAvailable = false;
    EXPECT_FALSE(Rewarded::HasRewarded());
    EXPECT_FALSE(Rewarded::ShowRewarded());
    EXPECT_TRUE(Rewarded::RewardedHasBeenShown());
    EXPECT_TRUE(Rewarded::RewardedCallbackCalled());
    Frames();
    EXPECT_EQ(rewarded, std::vector<bool>{true});
    EXPECT_EQ(services->Ads().RewardedShows(), 1);
}
