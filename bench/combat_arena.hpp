#pragma once
// The fight the combat and match benchmarks measure: a 40 × 40 arena (floor, 20 walls, 30 loose crates,
// health and money pickups) with one user and N - 1 bots copied from the game's own templates, on the
// navigation mesh the level bakes, with the project's layer matrix, a game mode and the bots' hunting
// tree. The layout is also handed to the bare-library floors so both sides see the same scene.
#include <chrono>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "combat/ai/ai_tasks.hpp"
#include "combat/ai/ai_variables_helper.hpp"
#include "combat/bullets/bullet.hpp"
#include "combat/enemy_controller.hpp"
#include "combat/pickups/collectible.hpp"
#include "combat/player.hpp"
#include "core/base_game_mode.hpp"
#include "core/game_types.hpp"
#include "platform/ai/behaviour_tree.hpp"
#include "platform/content/content_library.hpp"
#include "platform/core/log.hpp"
#include "platform/core/random.hpp"
#include "platform/physics/collider.hpp"
#include "platform/physics/collision_matrix.hpp"
#include "platform/physics/physics_body.hpp"
#include "platform/render/mesh_renderer.hpp"
#include "platform/runtime/engine_types.hpp"
#include "platform/runtime/runtime.hpp"
#include "platform/sdk/sdk_services.hpp"
#include "progress/items/item_asset_kinds.hpp"
#include "services/analytics/analytics.hpp"

namespace bench {

constexpr float kPi = 3.14159265358979f;
// Every gun fires at this interval in the benchmarks, so that 11 characters keep about 60 bullets alive
// (a bullet lives 2 s, flying and then spent) and 101 keep about 550.
constexpr float kBenchFireRate = 0.35f;
constexpr float kBulletLifetime = 2.0f;
constexpr float kBulletRadius = 0.06f;  // the template's 0.5 sphere under its 0.12 scale

struct Box {
    engine::Vec3 center, size;
};

// Where everything stands; the same numbers build our scene and the bare one.
struct ArenaLayout {
    Box floor{{0, -0.5f, 0}, {40, 1, 40}};
    std::vector<Box> walls;
    std::vector<engine::Vec3> crates;
    std::vector<engine::Vec3> characters;  // [0] is the user's
    std::vector<engine::Vec3> healthPickups, moneyPickups;

    explicit ArenaLayout(int characterCount) {
        for (int side = 0; side < 4; ++side)
            for (int k = 0; k < 4; ++k) {
                const float along = -15 + static_cast<float>(k) * 10.0f;
                if (side < 2)
                    walls.push_back({{along, 1.5f, side == 0 ? -20.0f : 20.0f}, {10, 3, 0.5f}});
                else
                    walls.push_back({{side == 2 ? -20.0f : 20.0f, 1.5f, along}, {0.5f, 3, 10}});
            }
        walls.push_back({{-6, 1.5f, -6}, {2, 3, 0.3f}});
        walls.push_back({{6, 1.5f, -6}, {0.3f, 3, 2}});
        walls.push_back({{-6, 1.5f, 6}, {0.3f, 3, 2}});
        walls.push_back({{6, 1.5f, 6}, {2, 3, 0.3f}});
        // Rows along two sides and a column along a third, out of the fight's way.
        for (int i = 0; i < 10; ++i) {
            const float along = -14.5f + static_cast<float>(i) * 3.2f;
            crates.push_back({along, 0.5f, -16.5f});
            crates.push_back({along, 0.5f, 16.5f});
            crates.push_back({-16.5f, 0.5f, -12.0f + static_cast<float>(i) * 2.7f});
        }
        if (characterCount <= 12) {
            for (int i = 0; i < characterCount; ++i) {
                const float a = static_cast<float>(i) * 2 * kPi / static_cast<float>(characterCount);
                characters.push_back({i == 0 ? 0.0f : 12 * std::cos(a), 0, i == 0 ? 0.0f : 12 * std::sin(a)});
            }
        } else {
            // A grid 2.6 apart, clear of the inner walls, the user's character first in the middle.
            characters.push_back({0, 0, 0});
            for (int row = 0; row < 11 && static_cast<int>(characters.size()) < characterCount; ++row)
                for (int col = 0; col < 11 && static_cast<int>(characters.size()) < characterCount; ++col) {
                    const engine::Vec3 p{-13.0f + static_cast<float>(col) * 2.6f, 0,
                                         -13.0f + static_cast<float>(row) * 2.6f};
                    const bool nearWall =
                        std::fabs(std::fabs(p.x) - 6) < 1.5f && std::fabs(std::fabs(p.z) - 6) < 1.5f;
                    if (nearWall || (p.x == 0 && p.z == 0)) continue;
                    characters.push_back(p);
                }
        }
        for (int i = 0; i < 4; ++i) {
            const float z = -12.0f + static_cast<float>(i) * 8.0f;
            healthPickups.push_back({18.5f, 0, z});
            moneyPickups.push_back({17.0f, 0, z + 3.0f});
        }
    }
};

// Whose health is so large that they never die: nobody (a real match), the user's character only (a
// match the user always sees to its end), or everyone (a steady population while bullets still hit,
// damage, knock back and pop up numbers).
enum class Immortal { Nobody, User, Everyone };

// How a benchmark's arena is set up. Every arena built from the same options plays the same fight: the
// shared random stream is seeded before anything is made, so repetitions measure one simulated interval.
struct ArenaOptions {
    int characters = 11;
    Immortal immortal = Immortal::Everyone;
    std::uint64_t seed = 1;
    // False: the runtime brings no render module of its own (a window adds its own).
    bool renderModule = true;
};

// Our side: the real game objects in a running headless engine on the exact frame clock.
class CombatArena {
public:
    using Immortal = bench::Immortal;

    CombatArena(int characterCount, Immortal immortal)
        : CombatArena(ArenaOptions{characterCount, immortal, ArenaOptions{}.seed}) {}

    explicit CombatArena(const ArenaOptions& options)
        : layout_(options.characters),
          runtime_(std::make_unique<engine::SimulatedClock>(), engine::RuntimeOptions{options.renderModule}) {
        const int characterCount = options.characters;
        const Immortal immortal = options.immortal;
        engine::Random::Seed(options.seed);
        engine::Log::SetPrintLevel(engine::LogLevel::Error);
        engine::RegisterEngineTypes();
        RegisterGameTypes();
        RegisterItemAssetKinds(kinds_);
        RegisterBotTreeKind(kinds_);
        folder_.path = std::filesystem::temp_directory_path() /
                       ("arena-bench-" + std::to_string(::getpid()) + "-" + std::to_string(characterCount));
        std::filesystem::remove_all(folder_.path);
        engine::SdkServicesSettings settings;
        settings.dataFolder = folder_.path.string();
        settings.analyticsClock = [] { return std::int64_t{1700000000000}; };
        services_ = std::make_unique<engine::SdkServices>(runtime_.GetEngine(), settings);
        library_ = std::make_unique<engine::ContentLibrary>(
            std::filesystem::path(ARENA_SOURCE_DIR) / "content", kinds_);
        ApplyLayerMatrix();
        RegisterAiTasks(runtime_.Trees().Tasks());
        // As the combat tests do: the default skin gets its template where the resource does not name it.
        engine::ContentErrors errors;
        skin_ = std::dynamic_pointer_cast<Skins::PlayerSkinDefinition>(
            library_->LoadAsset("resources/skins/Default.json", errors));
        if (skin_ && !skin_->PlayerSkinPrefab)
            skin_->PlayerSkinPrefab = Template("templates/combat/skins/Default.json");

        const ArenaLayout* layout = &layout_;
        const engine::ProjectSettings* project = &library_->Settings();
        Engine().Scenes().SetBuildList(
            {{"scenes/Boot.json", nullptr},
             {"scenes/Arena.json", [layout, project](engine::Scene& s) { Build(s, *layout, *project); }}});
        Engine().Boot();
        Engine().Scenes().BeginLoad(1);
        Engine().Tick();
        Engine().Scenes().SetActiveScene(Engine().Scenes().SceneAtBuildIndex(1));

        Analytics::Init();
        mode_ = engine::SceneObject::Create("Mode")->AddBehaviour<BaseGameMode>();
        for (size_t i = 0; i < layout_.characters.size(); ++i)
            players_.push_back(Spawn(i == 0 ? "templates/combat/User.json" : "templates/combat/Bot.json",
                                     layout_.characters[i], i != 0));
        for (engine::Vec3 p : layout_.healthPickups) Pickup("Health", p);
        for (engine::Vec3 p : layout_.moneyPickups) Pickup("Money", p);
        engine::SceneObject::Create("AI Variables")->AddBehaviour<AiVariablesHelper>();
        Engine().Tick();

        for (Player* p : players_) {
            if (immortal == Immortal::Everyone || (immortal == Immortal::User && p == players_.front())) {
                p->Health = 1e9f;
                p->SetHealth(p->Health);
            }
            if (Gun* gun = p->ActiveGun.Get()) gun->FireRate = kBenchFireRate;
        }
        // The match begins: the bots' trees and agents wake, every character is activated.
        mode_->OnGameBegin.Raise();
        for (Player* p : players_) p->Activate();
    }
    ~CombatArena() { Analytics::Init(); }

    engine::Engine& Engine() { return runtime_.GetEngine(); }
    engine::Runtime& GetRuntime() { return runtime_; }
    const ArenaLayout& Layout() const { return layout_; }
    const std::vector<Player*>& Players() const { return players_; }

    int Alive() const {
        int n = 0;
        for (Player* p : players_) n += !p->IsDead;
        return n;
    }
    // Bullet objects alive: in flight and spent.
    int Bullets() const {
        int n = 0;
        Engine().VisitActive([&n](engine::SceneObject& o) {
            n += o.GetBehaviour<Bullet>() != nullptr;
            return true;
        });
        return n;
    }

private:
    engine::Engine& Engine() const { return const_cast<engine::Runtime&>(runtime_).GetEngine(); }

    void ApplyLayerMatrix() { runtime_.ApplyProjectSettings(library_->Settings()); }

    static void Build(engine::Scene& s, const ArenaLayout& layout, const engine::ProjectSettings& project) {
        // Each piece is drawn by a cube on a child scaled to its box (the collider keeps the unscaled
        // parent), one shared material per kind, as a level's pieces share theirs.
        auto floorLook = std::make_shared<engine::Material>("Standard", engine::Color{0.56f, 0.63f, 0.52f});
        auto wallLook = std::make_shared<engine::Material>("Standard", engine::Color{0.42f, 0.44f, 0.52f});
        auto crateLook = std::make_shared<engine::Material>("Standard", engine::Color{0.92f, 0.58f, 0.32f});
        auto look = [](engine::SceneObject& o, engine::Vec3 size,
                       const std::shared_ptr<engine::Material>& m) {
            engine::SceneObject* child = o.CreateChild("Look");
            child->SetLocalScale(size);
            auto* r = child->AddBehaviour<engine::MeshRenderer>();
            r->Shape = engine::MeshShape::Cube;
            r->SetSharedMaterial(m);
        };
        auto solid = [&](const char* name, const Box& b, const char* layer,
                         const std::shared_ptr<engine::Material>& m) {
            engine::SceneObject* o = s.CreateRoot(name);
            o->SetPosition(b.center);
            o->SetLayer(project.LayerIndex(layer));
            o->SetFlags(engine::kObjectNavigationStatic);
            o->AddBehaviour<engine::BoxCollider>()->size = b.size;
            look(*o, b.size, m);
        };
        solid("Floor", layout.floor, "Ground", floorLook);
        for (const Box& w : layout.walls) solid("Wall", w, "Obstacles", wallLook);
        for (engine::Vec3 c : layout.crates) {
            engine::SceneObject* o = s.CreateRoot("Crate");
            o->SetPosition(c);
            o->SetLayer(Bullet::kPushLayer);
            o->AddBehaviour<engine::PhysicsBody>();
            o->AddBehaviour<engine::BoxCollider>()->size = {1, 1, 1};
            look(*o, {1, 1, 1}, crateLook);
        }
    }

    std::shared_ptr<engine::ObjectTemplate> Template(const std::string& path) {
        engine::ContentErrors errors;
        auto t = library_->LoadTemplate(path, errors);
        if (!errors.Empty() || !t) throw std::runtime_error(path + ": " + errors.ToString());
        return t;
    }

    Player* Spawn(const std::string& path, engine::Vec3 at, bool bot) {
        engine::SceneObject* o = engine::MakeCopy(*Template(path), at, engine::Quat::Identity());
        Player* p = o->FindBelow<Player>();  // the user's rig holds the character below it
        if (!p) throw std::runtime_error(path + " holds no Player");
        // The bot template carries its brain (the hunting tree) and its controller.
        if (bot && (!p->GetBehaviour<engine::BehaviourTree>() || !p->GetBehaviour<EnemyController>()))
            throw std::runtime_error(path + " holds no behaviour tree or enemy controller");
        return p;
    }

    void Pickup(const std::string& name, engine::Vec3 at) {
        engine::MakeCopy(*Template("templates/pickups/" + name + ".json"), at, engine::Quat::Identity());
    }

    // Removed last, once the services have finished writing into it.
    struct TempFolder {
        std::filesystem::path path;
        ~TempFolder() {
            std::error_code ignored;
            std::filesystem::remove_all(path, ignored);
        }
    };

    ArenaLayout layout_;
    TempFolder folder_;
    engine::AssetKindRegistry kinds_;
    std::unique_ptr<engine::ContentLibrary> library_;
    engine::Runtime runtime_;
    std::unique_ptr<engine::SdkServices> services_;
    BaseGameMode* mode_ = nullptr;
    std::shared_ptr<Skins::PlayerSkinDefinition> skin_;
    std::vector<Player*> players_;
};

}  // namespace bench
