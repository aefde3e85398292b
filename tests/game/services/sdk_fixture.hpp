#pragma once
// A headless engine with the SDK services on a temporary data folder and the game's start-up hooks, that
// a test can stop and start again on the same folder (a restart of the application) and whose wall clock
// it can move on.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/log.hpp"
#include "platform/scene/engine.hpp"
#include "platform/sdk/sdk_services.hpp"
#include "services/ads/rewarded.hpp"
#include "services/game_startup.hpp"

namespace test {

class SdkFixture : public ::testing::Test {
protected:
    SdkFixture() {
        folder = std::filesystem::temp_directory_path() /
                 ("arena-sdk-" + std::to_string(::getpid()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(folder);
        settings.dataFolder = folder.string();
        settings.analyticsClock = [] { return std::int64_t{1700000000000}; };
        Rewarded::InterstitialPeriodSec = 45;
        Rewarded::RewardedShown = nullptr;
        Rewarded::InterstitialShown = nullptr;
    }
    ~SdkFixture() override {
        Stop();
        std::filesystem::remove_all(folder);
    }

    // Makes the engine and the services and boots; `bootScene` fills the boot scene.
    void Start(std::function<void(engine::Scene&)> bootScene = nullptr) {
        engine =
            std::make_unique<engine::Engine>(std::make_unique<engine::SimulatedClock>(1.0 / 60.0, wallClock));
        services = std::make_unique<engine::SdkServices>(*engine, settings);
        if (withGameStartup) RegisterGameStartup(*engine);
        engine->Scenes().SetBuildList({{"scenes/Boot.json", std::move(bootScene)}});
        engine->Boot();
    }
    // Quits as the application would (quit hooks, then teardown); the wall clock keeps its time.
    void Stop(bool sendQuit = false) {
        if (!engine) return;
        if (sendQuit) engine->SendQuit();
        wallClock = engine::Time::Now();
        services.reset();
        engine.reset();
    }
    void Restart(double secondsAway = 0) {
        Stop(true);
        wallClock += std::chrono::duration_cast<std::chrono::system_clock::duration>(
            std::chrono::duration<double>(secondsAway));
        Start();
    }
    // One frame of `seconds` of real (and wall-clock) time.
    void Advance(double seconds) {
        auto& clock = static_cast<engine::SimulatedClock&>(engine->GetClock());
        clock.SetFrameSeconds(seconds);
        engine->Tick();
        clock.SetFrameSeconds(1.0 / 60.0);
    }

    std::string PathOf(const std::string& name) const { return (folder / name).string(); }
    std::vector<std::uint8_t> ReadBytes(const std::string& name) const {
        std::ifstream in(folder / name, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    void WriteBytes(const std::string& name, const std::vector<std::uint8_t>& bytes) const {
        std::filesystem::create_directories(folder);
        std::ofstream out(folder / name, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    // The debug lines logged so far, in order.
    std::vector<std::string> DebugLines() const {
        std::vector<std::string> lines;
        for (const auto& l : log.Lines())
            if (l.level == engine::LogLevel::Debug) lines.push_back(l.text);
        return lines;
    }

    engine::LogCapture log;
    std::filesystem::path folder;
    engine::SdkServicesSettings settings;
    bool withGameStartup = true;
    std::chrono::system_clock::time_point wallClock =
        std::chrono::system_clock::time_point(std::chrono::seconds(1780000000));
    std::unique_ptr<engine::Engine> engine;
    std::unique_ptr<engine::SdkServices> services;
};

}  // namespace test
