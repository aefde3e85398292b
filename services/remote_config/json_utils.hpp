#pragma once
// Reads a configuration document from the publisher's server: every member of its "res" object whose key
// carries a type prefix (S_ text, B_ boolean, I_ 64-bit integer, F_ double, any letter case) updates the
// variable named by the upper-cased key, and "s_id" is the configuration's id. Problems are only logged;
// the caller always gets an id back, "000" when the document gave none.
#include <string>
#include <string_view>

#include "platform/sdk/remote_config_store.hpp"
#include "platform/sdk/sdk_log.hpp"

class JSONUtils {
public:
    static constexpr std::string_view kNoId = "000";

    JSONUtils(engine::RemoteConfigStore& store, engine::SdkLog& log) : store_(&store), log_(&log) {}

    std::string ExtractIDAndUpdateDynamicVariables(std::string_view json);

private:
    engine::RemoteConfigStore* store_;
    engine::SdkLog* log_;
};
