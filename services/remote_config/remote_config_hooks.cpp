/*
 * Builds the component's fetch and id callbacks, either around a given client, log and reader or
 * through Fetcher with a reader of their own, unpacking each Response into its code and message.
 */
#include "services/remote_config/remote_config_hooks.hpp"

#include "services/remote_config/fetch_attempts.hpp"
#include "services/remote_config/fetcher.hpp"

engine::RemoteConfigHooks MakeRemoteConfigHooks(engine::HttpClient& client, JSONUtils& reader,
                                                engine::SdkLog& log) {
    engine::RemoteConfigHooks hooks;
    hooks.blockingFetch = [&client, &log](const std::string& url,
                                          const engine::RemoteConfigHooks::Deliver& deliver) {
        // Capturing deliver by reference is enough, because the call returns only after the
        // outcome has been delivered.
        BlockingFetch(
            client, url, [&deliver](const Response& r) { deliver(r.errorCode(), r.message()); }, log);
    };
    hooks.extractId = [&reader](const std::string& body) {
        return reader.ExtractIDAndUpdateDynamicVariables(body);
    };
    return hooks;
}

engine::RemoteConfigHooks MakeFetcherRemoteConfigHooks(JSONUtils reader) {
    engine::RemoteConfigHooks hooks;
    hooks.blockingFetch = [](const std::string& url, const engine::RemoteConfigHooks::Deliver& deliver) {
        Fetcher::BlockingFetch(url, [&deliver](const Response& r) { deliver(r.errorCode(), r.message()); });
    };
    // The lambda owns this copy and needs mutable to call its non-const method; the store and log
    // it points to must still outlive the hooks.
    hooks.extractId = [reader](const std::string& body) mutable {
        return reader.ExtractIDAndUpdateDynamicVariables(body);
    };
    return hooks;
}
