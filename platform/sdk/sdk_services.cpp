/*
 * Builds the run's SDK objects from one settings struct, drives them from the engine's module
 * hooks and tears them down in a fixed order. Saves go to a writer thread, whose failures come
 * back through a locked list that DeliverSaveErrors empties into the log. Instances nest: each
 * remembers the current one it replaced and puts it back, so they must be destroyed in reverse
 * order of construction.
 */
#include "platform/sdk/sdk_services.hpp"

#include <filesystem>

#include "platform/core/log.hpp"
#include "platform/files/atomic_file.hpp"

namespace engine {

namespace {
// The services of the current engine: one of the engine's documented singletons, like its modules.
SdkServices* g_current = nullptr;

void ToEngineLog(SdkLogLevel level, std::string_view line) {
    switch (level) {
        case SdkLogLevel::Debug:
            Log::Debug(line);
            break;
        case SdkLogLevel::Warning:
            Log::Warning(line);
            break;
        case SdkLogLevel::Error:
            Log::Error(line);
            break;
    }
}

// Finds the folder first and creates it second; either failure is logged with its own reason and
// gives an empty string, which DataPath passes on as an empty path.
std::string ChooseDataFolder(const SdkServicesSettings& settings) {
    files::DataFolder chosen =
        files::ResolveDataFolder(settings.dataFolder, settings.env ? settings.env : files::SystemEnv());
    if (chosen.path.empty()) {
        Log::Error("SDK services: " + chosen.error + "; nothing will be saved");
        return {};
    }
    files::DataFolder made = files::EnsureDataFolder(chosen.path);
    if (made.path.empty()) {
        Log::Error("SDK services: " + made.error + "; nothing will be saved");
        return {};
    }
    return made.path;
}

}  // namespace

SdkServices::SdkServices(Engine& engine, SdkServicesSettings settings)
    : engine_(engine),
      settings_(std::move(settings)),
      log_(ToEngineLog),
      dataFolder_(ChooseDataFolder(settings_)),
      fileOps_(settings_.fileOps ? settings_.fileOps : &posixOps_),
      ads_(std::make_shared<AdsSdk>(settings_.ads, log_)),
      http_(settings_.http),
      previous_(g_current) {
    AnalyticsSdkSettings analytics;
    if (!dataFolder_.empty()) analytics.eventLogPath = DataPath(settings_.analyticsLogName);
    analytics.debug = settings_.analyticsDebug;
    analytics.clock = settings_.analyticsClock;
    analytics_ = std::make_unique<AnalyticsSdk>(std::move(analytics), log_);
    saveErrors_.reserve(4);

    // Before any save is queued, so that no temporary file of ours is still being written.
    if (!dataFolder_.empty()) {
        files::FileResult swept = files::RemoveStaleTempFiles(*fileOps_, dataFolder_);
        if (!swept.ok) Log::Warning("SDK services: " + swept.error);
    }
    // Runs on the writer thread. The text is stored before the flag is raised, so a reader that
    // sees the flag finds the error in the list.
    writer_ = std::make_unique<files::DurableWriter>(*fileOps_, [this](const std::string& error) {
        std::lock_guard lock(errorsMutex_);
        saveErrors_.push_back(error);
        hasSaveErrors_.store(true, std::memory_order_release);
    });

    g_current = this;
    engine_.AddModule(this);
}

SdkServices::~SdkServices() {
    engine_.RemoveModule(this);
    FlushAnalytics();
    writer_.reset();  // writes what is still queued
    // Must follow the writer's end, because its last writes can still add errors that nothing
    // later would log.
    DeliverSaveErrors();
    g_current = previous_;
}

SdkServices* SdkServices::Current() {
    return g_current;
}

// A second call replaces the component, so references and pointers to the earlier one end there.
RemoteConfigComponent& SdkServices::InstallRemoteConfig(RemoteConfigHooks hooks) {
    remoteConfig_ = std::make_unique<RemoteConfigComponent>(settings_.remoteConfig, std::move(hooks), log_);
    return *remoteConfig_;
}

std::string SdkServices::DataPath(const std::string& name) const {
    if (dataFolder_.empty()) return {};
    return (std::filesystem::path(dataFolder_) / name).string();
}

void SdkServices::SubmitSave(const std::string& path, std::vector<std::uint8_t>& bytes) {
    if (writer_) writer_->Submit(path, bytes);
}

void SdkServices::FlushSaves() {
    if (writer_) writer_->Flush();
    DeliverSaveErrors();
}

void SdkServices::FlushAnalytics() {
    if (analytics_->BufferedBytes() == 0) return;
    std::string error = analytics_->Flush();
    if (!error.empty()) Log::Error("Analytics event log: " + error);
}

void SdkServices::DeliverSaveErrors() {
    if (!hasSaveErrors_.load(std::memory_order_acquire)) return;
    std::vector<std::string> errors;
    {
        std::lock_guard lock(errorsMutex_);
        errors.swap(saveErrors_);
        // Cleared under the same lock as the swap. Cleared after unlocking, it could wipe out the
        // signal of an error added in between, which would then wait for the next failure.
        hasSaveErrors_ = false;
    }
    for (const std::string& e : errors) Log::Error("Save failed, the previous file is kept: " + e);
    errors.clear();
    // The writer may have reported again while the errors were being logged; the list is then left
    // alone so that the new entries survive.
    std::lock_guard lock(errorsMutex_);
    if (saveErrors_.empty()) saveErrors_.swap(errors);  // keep the reserved buffer
}

void SdkServices::OnInput() {
    ads_->Update();
    http_.Poll();
    DeliverSaveErrors();
}

void SdkServices::OnFocusChanged(bool focused) {
    if (focused) return;
    FlushAnalytics();
    FlushSaves();
}

void SdkServices::OnQuit() {
    FlushAnalytics();
    FlushSaves();
}

}  // namespace engine
