#include "services/remote_config/remote_config_hooks.hpp"

#include "services/remote_config/fetch_attempts.hpp"

engine::RemoteConfigHooks MakeRemoteConfigHooks(engine::HttpClient& client, JSONUtils& reader,
                                                engine::SdkLog& log) {
    engine::RemoteConfigHooks hooks;
    hooks.blockingFetch = [&client, &log](const std::string& url,
                                          const engine::RemoteConfigHooks::Deliver& deliver) {
        BlockingFetch(
            client, url, [&deliver](const Response& r) { deliver(r.errorCode(), r.message()); }, log);
    };
    hooks.extractId = [&reader](const std::string& body) {
        return reader.ExtractIDAndUpdateDynamicVariables(body);
    };
    return hooks;
}
