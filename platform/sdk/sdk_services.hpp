#pragma once
// The publisher's SDK and the packages around it, as one object for the run: its logger (into the
// engine's log), the ads and analytics SDKs, haptics, the remotely set values and their configuration
// component, the HTTP client they share, the persistent data folder and the writer thread that makes
// saves durable.
//
// As an engine module it drives them from the frame: at the start of each frame (before any behaviour
// runs) the ads SDK raises its due events, HTTP transfers advance and save errors reported by the writer
// thread are logged on the main thread. The per-frame path touches no disk; the analytics event log is
// written and saves are waited for when the application loses focus or quits (after the behaviours'
// own hooks, so what they saved there is included) and when the services are destroyed.
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/files/data_folder.hpp"
#include "platform/files/durable_writer.hpp"
#include "platform/files/file_ops.hpp"
#include "platform/net/http_client.hpp"
#include "platform/scene/engine.hpp"
#include "platform/sdk/ads_sdk.hpp"
#include "platform/sdk/analytics_sdk.hpp"
#include "platform/sdk/haptics.hpp"
#include "platform/sdk/remote_config_component.hpp"
#include "platform/sdk/remote_config_store.hpp"
#include "platform/sdk/sdk_log.hpp"

namespace engine {

struct SdkServicesSettings {
    // The data folder: an explicit path (--data-dir, tests) wins over the environment (see data_folder.hpp).
    std::optional<std::string> dataFolder;
    files::EnvLookup env;  // the process environment when empty
    // Where file writes go; the real calls when null. Must outlive the services (tests pass a FaultyFileOps).
    files::FileOps* fileOps = nullptr;

    AdsSdkSettings ads;
    // The analytics SDK logs its events instead of recording them.
    bool analyticsDebug = false;
    // File name of the analytics event log inside the data folder.
    std::string analyticsLogName = "analytics_events.jsonl";
    // Milliseconds since the Unix epoch for each analytics event; the wall clock when empty.
    std::function<std::int64_t()> analyticsClock;

    RemoteConfigSettings remoteConfig;
    HttpOptions http;
};

class SdkServices final : public EngineModule {
public:
    // Resolves and creates the data folder, removes temporary files an interrupted save left there, and
    // adds itself to `engine`, which must outlive it.
    SdkServices(Engine& engine, SdkServicesSettings settings = {});
    // Writes the analytics log and waits for the saves still queued.
    ~SdkServices() override;
    SdkServices(const SdkServices&) = delete;
    SdkServices& operator=(const SdkServices&) = delete;

    // The services of the current engine; null when none were made.
    static SdkServices* Current();

    SdkLog& Log() { return log_; }
    AdsSdk& Ads() { return *ads_; }
    // For holders that may outlive these services (the ads wrapper's subscriptions).
    std::weak_ptr<AdsSdk> AdsHandle() const { return ads_; }
    AnalyticsSdk& Analytics() { return *analytics_; }
    Haptics& GetHaptics() { return haptics_; }
    HttpClient& Http() { return http_; }
    RemoteConfigStore& RemoteValues() { return remoteValues_; }
    const RemoteConfigSettings& RemoteConfigSettingsUsed() const { return settings_.remoteConfig; }
    // The configuration component, once the game has wired its fetch and reader in; null before.
    RemoteConfigComponent* RemoteConfig() { return remoteConfig_.get(); }
    RemoteConfigComponent& InstallRemoteConfig(RemoteConfigHooks hooks);

    // The persistent data folder; empty when none could be found or made (the reason was logged).
    const std::string& DataFolder() const { return dataFolder_; }
    // dataFolder/name, or empty without a data folder.
    std::string DataPath(const std::string& name) const;

    // Queues bytes for a durable write of `path` (see DurableWriter::Submit: `bytes` comes back as a
    // cleared buffer to reuse).
    void SubmitSave(const std::string& path, std::vector<std::uint8_t>& bytes);
    // Blocks until every save queued so far is on disk or has failed, and logs any failures.
    void FlushSaves();
    // Appends the buffered analytics events to their log; a failure is logged and retried next time.
    void FlushAnalytics();
    files::FileOps& FileOps() { return *fileOps_; }
    files::DurableWriter::Stats SaveStats() const { return writer_->GetStats(); }

    void OnInput() override;
    void OnFocusChanged(bool focused) override;
    void OnQuit() override;

private:
    void DeliverSaveErrors();

    Engine& engine_;
    SdkServicesSettings settings_;
    SdkLog log_;
    std::string dataFolder_;
    files::PosixFileOps posixOps_;
    files::FileOps* fileOps_;
    std::shared_ptr<AdsSdk> ads_;
    std::unique_ptr<AnalyticsSdk> analytics_;
    Haptics haptics_;
    HttpClient http_;
    RemoteConfigStore remoteValues_;
    std::unique_ptr<RemoteConfigComponent> remoteConfig_;

    // Written by the writer thread, read on the main thread.
    std::mutex errorsMutex_;
    std::vector<std::string> saveErrors_;
    std::atomic<bool> hasSaveErrors_{false};        // lets the frame skip the lock while nothing failed
    std::unique_ptr<files::DurableWriter> writer_;  // last: its thread may report into the above

    SdkServices* previous_ = nullptr;
};

}  // namespace engine
