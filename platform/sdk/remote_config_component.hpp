#pragma once
// Stand-in for the publisher SDK's configuration component. Once at start-up, before the first scene, it
// builds the configuration server's address from its settings, fetches it with the blocking fetch it is
// given, hands a successful body to the configuration reader it is given and keeps the id the reader
// returns. Both steps are plain functions so that the engine side needs nothing of the game's classes; the
// game wires its fetch loop and reader in (see services/remote_config/remote_config_hooks.hpp).
#include <cstdint>
#include <functional>
#include <string>

#include "platform/sdk/sdk_log.hpp"

namespace engine {

struct RemoteConfigSettings {
    // The configuration server, e.g. "https://config.example.net"; empty (the default) means no request.
    std::string baseAddress;
    std::string applicationId;
    std::string advertisingId;
    std::string userAgent;
};

// The server keeps one configuration for an installation's first launch and one for every later launch.
enum class RemoteConfigKind { FirstLaunch, EveryLaunch };

struct RemoteConfigHooks {
    // Receives errorCode -1 and the body on success, 0 and "NETWORK_ERROR" after repeated network failures,
    // or the HTTP status and an error text.
    using Deliver = std::function<void(std::int32_t errorCode, const std::string& message)>;
    // Fetches url, returning only once the outcome has been delivered.
    std::function<void(const std::string& url, const Deliver& deliver)> blockingFetch;
    // Applies a configuration document and returns its id.
    std::function<std::string(const std::string& body)> extractId;
};

class RemoteConfigComponent {
public:
    RemoteConfigComponent(RemoteConfigSettings settings, RemoteConfigHooks hooks, SdkLog& log);

    // The request address for kind with every query value percent-encoded, or empty without a usable base
    // address.
    std::string RequestAddress(RemoteConfigKind kind) const;
    // Fetches and applies the configuration; false when no request was made (no base address, or an
    // unusable one, which is logged).
    bool FetchConfiguration(RemoteConfigKind kind);

    // The id of the last configuration applied; empty until one is.
    const std::string& ConfigurationId() const { return configurationId_; }
    // The last fetch's error code (-1 success, 0 network failure, else the HTTP status); -1 before any.
    std::int32_t LastErrorCode() const { return lastErrorCode_; }

private:
    RemoteConfigSettings settings_;
    RemoteConfigHooks hooks_;
    SdkLog* log_;
    std::string configurationId_;
    std::int32_t lastErrorCode_ = -1;
};

}  // namespace engine
