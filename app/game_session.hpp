#pragma once
// One run of the game, whatever shows it (window, headless, screenshot): the content, checked before
// anything starts, the resource catalogue, the runtime with the build list installed, the SDK services
// with the data folder, the game's start-up hooks and, when asked for, the flow's record.
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "app/game_options.hpp"
#include "platform/content/asset_kinds.hpp"
#include "platform/content/content_library.hpp"
#include "platform/content/resources.hpp"
#include "platform/runtime/runtime.hpp"
#include "platform/sdk/sdk_services.hpp"

class FlowRecord;

namespace app {

class GameSession {
public:
    // Hears every line of the flow's record (the record is then kept even without --events).
    using LineListener = std::function<void(std::string_view line)>;

    // Null after printing every error (missing content folder, broken content).
    static std::unique_ptr<GameSession> Create(const GameOptions& options, engine::RuntimeOptions runtime,
                                               std::unique_ptr<engine::Clock> clock,
                                               LineListener listener = {});
    ~GameSession();
    GameSession(const GameSession&) = delete;
    GameSession& operator=(const GameSession&) = delete;

    engine::Runtime& GetRuntime() { return *runtime_; }
    engine::Engine& GetEngine() { return runtime_->GetEngine(); }
    const std::filesystem::path& ContentRoot() const { return library_->Root(); }
    // Runs the start-up hooks and loads the boot scene.
    void Boot();
    // Copies a template into the persistent place (it survives level changes): the copy's root, or null
    // after printing why.
    engine::SceneObject* SpawnPersistent(std::string_view templatePath);
    // Writes one line where --events writes (nothing without --events), after the record's own lines.
    void WriteEventsLine(std::string_view line);
    bool EventsToStdout() const { return eventsOut_ == stdout; }

private:
    GameSession() = default;
    engine::AssetKindRegistry kinds_;
    std::unique_ptr<engine::ContentLibrary> library_;
    std::unique_ptr<engine::ResourceCatalogue> catalogue_;
    std::unique_ptr<engine::ResourcesScope> resources_;
    std::unique_ptr<engine::Runtime> runtime_;
    std::unique_ptr<engine::SdkServices> services_;
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> eventsFile_{nullptr, &std::fclose};
    std::unique_ptr<FlowRecord> record_;
    std::FILE* eventsOut_ = nullptr;
};

}  // namespace app
