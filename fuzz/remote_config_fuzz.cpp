// Fuzz target for the remote configuration reader: any bytes from the configuration server must give an id
// and log lines, never a crash, a hang or an exception. The first byte picks the reader's input shape so
// that the fuzzer also reaches the walk over "res" often, not only the JSON parser's error paths.
// fuzz-seeds: content/**/*.json tests/content_corpus/**/*.json
// clang-format off
// fuzz-sources: services/remote_config/json_utils.cpp platform/sdk/sdk_log.cpp platform/sdk/composite_format.cpp platform/json/*.cpp
// clang-format on
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/sdk/remote_config_store.hpp"
#include "platform/sdk/sdk_log.hpp"
#include "services/remote_config/json_utils.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    std::string_view bytes(reinterpret_cast<const char*>(data + 1), size - 1);
    std::string text;
    switch (data[0] % 3) {
        case 0:
            text.assign(bytes);
            break;  // a whole document
        case 1:
            text = "{\"res\":{" + std::string(bytes) + "}}";
            break;  // members of "res"
        default:
            text = "{\"res\":" + std::string(bytes) + "}";
            break;  // the value of "res"
    }
    engine::SdkLog log([](engine::SdkLogLevel, std::string_view) {});
    engine::RemoteConfigStore store;
    JSONUtils reader(store, log);
    reader.ExtractIDAndUpdateDynamicVariables(text);
    return 0;
}
