/*
 * Passes each log line with its level to one replaceable sink; the default sink prints it to
 * standard error behind the level's name.
 */
#include "platform/sdk/sdk_log.hpp"

#include <cstdio>

namespace engine {

std::string_view SdkLogLevelName(SdkLogLevel level) {
    switch (level) {
        case SdkLogLevel::Debug:
            return "debug";
        case SdkLogLevel::Warning:
            return "warning";
        case SdkLogLevel::Error:
            return "error";
    }
    return "log";
}

SdkLog::SdkLog()
    : sink_([](SdkLogLevel level, std::string_view line) {
          std::string_view name = SdkLogLevelName(level);
          // A string_view need not end in a zero byte, so each `%.*s` takes its length explicitly.
          std::fprintf(stderr, "[%.*s] %.*s\n", static_cast<int>(name.size()), name.data(),
                       static_cast<int>(line.size()), line.data());
      }) {}

SdkLog::SdkLog(Sink sink) : sink_(std::move(sink)) {}

void SdkLog::Write(SdkLogLevel level, std::string_view line) {
    // Calling an empty std::function would throw, so a log built with an empty sink drops its
    // lines.
    if (sink_) sink_(level, line);
}

}  // namespace engine
