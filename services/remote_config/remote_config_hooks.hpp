#pragma once
// Wires the game's fetch loop and configuration reader into the SDK stand-in's configuration component.
#include "platform/net/http_client.hpp"
#include "platform/sdk/remote_config_component.hpp"
#include "platform/sdk/sdk_log.hpp"
#include "services/remote_config/json_utils.hpp"

// The returned hooks keep references to all three arguments, which must outlive the component.
engine::RemoteConfigHooks MakeRemoteConfigHooks(engine::HttpClient& client, JSONUtils& reader,
                                                engine::SdkLog& log);

// The hooks the game runs with: fetches go through Fetcher::BlockingFetch (and so the SDK services' HTTP
// client); the reader is kept by the hooks.
engine::RemoteConfigHooks MakeFetcherRemoteConfigHooks(JSONUtils reader);
