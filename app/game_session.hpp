#pragma once
// One run of the game, whatever shows it (window, headless, screenshot): the content, checked before
// anything starts, the resource catalogue, and the runtime with the build list installed.
#include <filesystem>
#include <memory>
#include <string>

#include "app/game_options.hpp"
#include "platform/content/asset_kinds.hpp"
#include "platform/content/content_library.hpp"
#include "platform/content/resources.hpp"
#include "platform/runtime/runtime.hpp"

namespace app {

class GameSession {
public:
    // Null after printing every error (missing content folder, broken content).
    static std::unique_ptr<GameSession> Create(const GameOptions& options, engine::RuntimeOptions runtime,
                                               std::unique_ptr<engine::Clock> clock);
    ~GameSession();

    engine::Runtime& GetRuntime() { return *runtime_; }
    engine::Engine& GetEngine() { return runtime_->GetEngine(); }
    // Runs the start-up hooks and loads the boot scene.
    void Boot();

private:
    GameSession() = default;
    engine::AssetKindRegistry kinds_;
    std::unique_ptr<engine::ContentLibrary> library_;
    std::unique_ptr<engine::ResourceCatalogue> catalogue_;
    std::unique_ptr<engine::ResourcesScope> resources_;
    std::unique_ptr<engine::Runtime> runtime_;
};

}  // namespace app
