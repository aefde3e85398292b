// The window's simulated ad screen in front of the ads SDK stand-in: the panel holds the ad until it is
// closed, and the SDK's events follow the close as they would follow a real ad.
#include <string>
#include <vector>

#include "kit_fixture.hpp"
#include "platform/sdk/ads_sdk.hpp"
#include "ui/ads/simulated_ad_screen.hpp"

namespace {

class AdScreen : public test::KitFixture {
protected:
    AdScreen() {
        sdk->RewardedVideoRewarded().Subscribe(
            [this](const engine::AdsReward&) { events.push_back("rewarded"); });
        sdk->RewardedVideoClosed().Subscribe([this] { events.push_back("closed"); });
        sdk->InterstitialClosed().Subscribe([this] { events.push_back("interstitial closed"); });
        engine::SceneObject* copy = engine::MakeCopy(*UiTemplate("templates/ui/SimulatedAdScreen.json"));
        screen = copy->GetBehaviour<SimulatedAdScreen>();
        screen->Attach(sdk);
    }
    // One frame with the SDK's own step first, as the services module drives it.
    void Frame() {
        sdk->Update();
        engine.Tick();
    }

    engine::SdkLog sdkLog{[](engine::SdkLogLevel, std::string_view) {}};
    std::shared_ptr<engine::AdsSdk> sdk = std::make_shared<engine::AdsSdk>(engine::AdsSdkSettings{}, sdkLog);
    SimulatedAdScreen* screen = nullptr;
    std::vector<std::string> events;
};

TEST_F(AdScreen, RewardedVideoWatchedToTheEndPaysOnClose) {
    sdk->ShowRewardedVideo();
    EXPECT_TRUE(screen->panel->ActiveFlag());
    EXPECT_EQ(screen->countdownText->GetText(), "5");
    for (int i = 0; i < 6 * 60; ++i) Frame();
    EXPECT_TRUE(events.empty());  // nothing until the panel is closed
    EXPECT_EQ(screen->countdownText->GetText(), "Close");
    screen->closeButton->Press();
    EXPECT_FALSE(screen->panel->ActiveFlag());
    Frame();
    EXPECT_EQ(events, (std::vector<std::string>{"rewarded", "closed"}));
    EXPECT_FALSE(sdk->IsShowing());
}

TEST_F(AdScreen, RewardedVideoClosedEarlyPaysNothing) {
    sdk->ShowRewardedVideo();
    for (int i = 0; i < 60; ++i) Frame();
    EXPECT_EQ(screen->countdownText->GetText(), "4");
    screen->Close();
    Frame();
    EXPECT_EQ(events, (std::vector<std::string>{"closed"}));
}

TEST_F(AdScreen, InterstitialClosesWhenClosedAndTheScreenCanBeSwitchedOff) {
    sdk->ShowInterstitial();
    EXPECT_TRUE(screen->IsShowing());
    Frame();
    screen->Close();
    Frame();
    EXPECT_EQ(events, (std::vector<std::string>{"interstitial closed"}));

    // Switched off, the SDK answers by its settings again.
    screen->SetEnabled(false);
    EXPECT_EQ(sdk->Presenter(), nullptr);
    sdk->ShowInterstitial();
    Frame();
    EXPECT_FALSE(screen->IsShowing());
    EXPECT_EQ(events.size(), 2u);
}

}  // namespace
