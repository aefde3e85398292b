#pragma once
// A headless game on the exact test clock with every engine module and the SDK services on a temporary
// data folder: an empty boot scene and a level with a floor that navigation bakes, made active. The
// characters and pickups are copied from the game's own templates under content/.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include <unistd.h>

#include "combat/ai/ai_tasks.hpp"
#include "combat/pickups/collectible.hpp"
#include "combat/player.hpp"
#include "core/game_types.hpp"
#include "platform/content/content_library.hpp"
#include "platform/core/log.hpp"
#include "platform/physics/collider.hpp"
#include "platform/runtime/engine_types.hpp"
#include "platform/runtime/runtime.hpp"
#include "platform/sdk/sdk_services.hpp"
#include "progress/items/item_asset_kinds.hpp"
#include "services/analytics/analytics.hpp"

namespace test {

class CombatFixture : public ::testing::Test {
protected:
    CombatFixture() {
        engine::RegisterEngineTypes();
        RegisterGameTypes();
        RegisterItemAssetKinds(kinds);
        RegisterBotTreeKind(kinds);
        folder.path = std::filesystem::temp_directory_path() /
                      ("arena-combat-" + std::to_string(::getpid()) + "-" +
                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(folder.path);
        engine::SdkServicesSettings settings;
        settings.dataFolder = folder.path.string();
        settings.analyticsClock = [] { return std::int64_t{1700000000000}; };
        services = std::make_unique<engine::SdkServices>(runtime.GetEngine(), settings);
        library = std::make_unique<engine::ContentLibrary>(
            std::filesystem::path(ARENA_SOURCE_DIR) / "content", kinds);

        Engine().Scenes().SetBuildList({{"scenes/Boot.json", nullptr}, {"scenes/Arena.json", BuildArena}});
        Engine().Boot();
        Engine().Scenes().BeginLoad(1);
        Engine().Tick();
        level = Engine().Scenes().SceneAtBuildIndex(1);
        Engine().Scenes().SetActiveScene(level);

        pistol = Asset<PlayerGunDefinition>("resources/guns/Pistol.json");
        skin = Asset<Skins::PlayerSkinDefinition>("resources/skins/Default.json");

        // Money analytics as the debug log shows them, so a test can read them in order.
        Analytics::Init();
        engine::SceneObject* object = engine::SceneObject::Create("Analytics");
        object->SetActive(false);
        object->AddBehaviour<Analytics>()->Debug = true;
        object->SetActive(true);
        log.Clear();
    }
    ~CombatFixture() override { Analytics::Init(); }

    engine::Engine& Engine() { return runtime.GetEngine(); }

    std::shared_ptr<engine::ObjectTemplate> Template(const std::string& path) {
        engine::ContentErrors errors;
        auto t = library->LoadTemplate(path, errors);
        EXPECT_TRUE(errors.Empty()) << errors.ToString();
        return t;
    }
    template <class T>
    std::shared_ptr<T> Asset(const std::string& path) {
        engine::ContentErrors errors;
        auto a = std::dynamic_pointer_cast<T>(library->LoadAsset(path, errors));
        EXPECT_TRUE(errors.Empty()) << errors.ToString();
        return a;
    }

    // The user's character (inside its rig) and a bot from their templates, standing at `at`.
    Player* User(engine::Vec3 at = {}) { return Spawn("templates/combat/User.json", at); }
    Player* Bot(engine::Vec3 at = {}) { return Spawn("templates/combat/Bot.json", at); }
    Player* Spawn(const std::string& path, engine::Vec3 at) {
        engine::SceneObject* o = engine::MakeCopy(*Template(path), at, engine::Quat::Identity());
        return o->FindBelow<Player>();
    }
    template <class T = Collectible>
    T* Pickup(const std::string& name, engine::Vec3 at) {
        engine::SceneObject* o =
            engine::MakeCopy(*Template("templates/pickups/" + name + ".json"), at, engine::Quat::Identity());
        return o->GetBehaviour<T>();
    }

    int Pulses(engine::HapticKind kind) { return services->GetHaptics().PulseCount(kind); }
    // The money events analytics sent, as their debug lines.
    int MoneyEvents(int amount) {
        const std::string line =
            "Source, Currency: Virtual, Amount: " + std::to_string(amount) + ", Type: Collect, Id: Drop";
        int n = 0;
        for (const auto& l : log.Lines()) n += l.text.find(line) != std::string::npos;
        return n;
    }
    // Ticks until `done` holds or `limit` frames have run; answers the frames run.
    template <class F>
    int RunUntil(F done, int limit = 600) {
        int frames = 0;
        while (!done() && frames < limit) {
            Engine().Tick();
            ++frames;
        }
        return frames;
    }

    static void BuildArena(engine::Scene& s) {
        engine::SceneObject* floor = s.CreateRoot("Floor");
        floor->SetPosition({0, -0.5f, 0});
        floor->SetFlags(engine::kObjectNavigationStatic);
        floor->AddBehaviour<engine::BoxCollider>()->size = {40, 1, 40};
    }

    // Removed last, once the services have finished writing into it.
    struct TempFolder {
        std::filesystem::path path;
        ~TempFolder() {
            std::error_code ignored;
            std::filesystem::remove_all(path, ignored);
        }
    };

    engine::LogCapture log;
    TempFolder folder;
    engine::AssetKindRegistry kinds;
    // Outlives the engine, whose objects hold the templates it loaded.
    std::unique_ptr<engine::ContentLibrary> library;
    engine::Runtime runtime;
    std::unique_ptr<engine::SdkServices> services;
    engine::Scene* level = nullptr;
    std::shared_ptr<PlayerGunDefinition> pistol;
    std::shared_ptr<Skins::PlayerSkinDefinition> skin;
};

}  // namespace test
