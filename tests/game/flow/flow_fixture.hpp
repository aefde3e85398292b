#pragma once
// The whole game from the repository's content, headless on the exact test clock: the runtime, the SDK
// services on a fresh data folder, the game's start-up hooks and the flow's record kept in memory.
#include <gtest/gtest.h>
#include "tests/support/test_folder.hpp"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "combat/ai/ai_tasks.hpp"
#include "combat/player.hpp"
#include "core/base_game_mode.hpp"
#include "core/flow_record.hpp"
#include "core/game_controller.hpp"
#include "core/game_types.hpp"
#include "platform/content/asset_kinds.hpp"
#include "platform/content/content_library.hpp"
#include "platform/content/content_startup.hpp"
#include "platform/content/resources.hpp"
#include "platform/core/log.hpp"
#include "platform/core/random.hpp"
#include "platform/runtime/engine_types.hpp"
#include "platform/runtime/runtime.hpp"
#include "platform/sdk/sdk_services.hpp"
#include "progress/items/item_asset_kinds.hpp"
#include "services/game_startup.hpp"

namespace test {

class FlowFixture : public ::testing::Test {
protected:
    FlowFixture() {
        dataDir = test::TestFolder("arena-flow");
        std::filesystem::remove_all(dataDir);
        std::filesystem::create_directories(dataDir);
        engine::RegisterEngineTypes();
        RegisterGameTypes();
        RegisterItemAssetKinds(kinds);
        RegisterBotTreeKind(kinds);
        library = std::make_unique<engine::ContentLibrary>(
            std::filesystem::path(ARENA_SOURCE_DIR) / "content", kinds);
        catalogue = std::make_unique<engine::ResourceCatalogue>(*library);
        scope = std::make_unique<engine::ResourcesScope>(*catalogue);
    }
    ~FlowFixture() override {
        if (runtime) runtime->GetEngine().Shutdown();
        record.reset();
        services.reset();
        runtime.reset();
        scope.reset();
        std::filesystem::remove_all(dataDir);
    }

    // Boots the game: the boot scene is loaded and awake, nothing has ticked yet.
    void Boot(engine::AdsSdkSettings ads = {}) {
        engine::Random::Seed(1);
        runtime = std::make_unique<engine::Runtime>(std::make_unique<engine::SimulatedClock>());
        // As the game boots: without the project's layer matrix every layer meets every other, and bullets
        // would strike each other, spent bullets would trip characters and settled boards would pile up.
        runtime->ApplyProjectSettings(library->Settings());
        engine::Engine& e = runtime->GetEngine();
        record = std::make_unique<FlowRecord>(e, [this](std::string_view line) { lines.emplace_back(line); });
        engine::SdkServicesSettings settings;
        settings.dataFolder = dataDir.string();
        settings.ads = ads;
        services = std::make_unique<engine::SdkServices>(e, std::move(settings));
        RegisterGameStartup(e);
        engine::ContentErrors errors;
        ASSERT_TRUE(engine::InstallBuildList(*library, e.Scenes(), errors)) << errors.ToString();
        e.Boot();
        e.SendFocusChanged(true);
    }

    engine::Engine& Engine() { return runtime->GetEngine(); }
    void Frames(int n) { Engine().RunFrames(n); }
    // Ticks until the level's mode reports ready (at most two seconds).
    void UntilReady() {
        for (int i = 0; i < 120; ++i) {
            if (BaseGameMode* m = Mode(); m && m->IsGameBegin) return;
            Engine().Tick();
        }
        FAIL() << "the level never became ready";
    }
    // Boots on an empty data folder and waits on the start screen of the first level.
    void StartOnStartScreen(engine::AdsSdkSettings ads = {}) {
        Boot(ads);
        UntilReady();
    }
    void BeginMatch() {
        GameController::Instance().BeginGame();
        ASSERT_TRUE(Game().PendingGameStart());
    }
    // Ends the match by the mode's own rule: the user kills every bot, or a bot kills the user.
    void Win() {
        Player* user = Mode()->UserPlayer.Get();
        for (const auto& bot : Mode()->Enemies())
            if (bot && !bot->IsDead)
                bot->Hit(bot->Health * 10, user->ActiveGun.Get(), nullptr, engine::Vec3::Forward());
    }
    void Lose() {
        Player* bot = Mode()->Enemies().front().Get();
        Player* user = Mode()->UserPlayer.Get();
        user->Hit(user->Health * 10, bot->ActiveGun.Get(), nullptr, engine::Vec3::Forward());
    }

    GameController& Game() { return GameController::Instance(); }
    BaseGameMode* Mode() { return engine::FindFirst<BaseGameMode>(); }
    std::filesystem::path SaveFile() const { return dataDir / "game.save"; }
    // The record's lines of one moment, in order.
    std::vector<std::string> Lines(std::string_view event) const {
        std::vector<std::string> out;
        std::string key = "\"event\":\"" + std::string(event) + "\"";
        for (const auto& l : lines)
            if (l.find(key) != std::string::npos) out.push_back(l);
        return out;
    }
    static int FrameOf(const std::string& line) { return std::stoi(line.substr(line.find(':') + 1)); }

    engine::LogCapture log;
    std::filesystem::path dataDir;
    engine::AssetKindRegistry kinds;
    std::unique_ptr<engine::ContentLibrary> library;
    std::unique_ptr<engine::ResourceCatalogue> catalogue;
    std::unique_ptr<engine::ResourcesScope> scope;
    std::unique_ptr<engine::Runtime> runtime;
    std::unique_ptr<FlowRecord> record;
    std::unique_ptr<engine::SdkServices> services;
    std::vector<std::string> lines;
};

}  // namespace test
