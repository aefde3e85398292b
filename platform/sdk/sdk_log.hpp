#pragma once
// The publisher SDK's logger: debug, warning and error lines with composite formatting, written to a sink
// the application chooses (the engine's log, or a list in tests). One object is passed to everything that
// logs, so nothing reaches for a global.
#include <functional>
#include <string>
#include <string_view>
#include <utility>

#include "platform/sdk/composite_format.hpp"

namespace engine {

enum class SdkLogLevel { Debug, Warning, Error };

std::string_view SdkLogLevelName(SdkLogLevel level);

class SdkLog {
public:
    using Sink = std::function<void(SdkLogLevel, std::string_view)>;

    // Without a sink, lines go to standard error.
    SdkLog();
    explicit SdkLog(Sink sink);

    template <typename... Args>
    void Debug(std::string_view format, const Args&... args) {
        Write(SdkLogLevel::Debug, FormatLog(format, args...));
    }
    template <typename... Args>
    void Warning(std::string_view format, const Args&... args) {
        Write(SdkLogLevel::Warning, FormatLog(format, args...));
    }
    template <typename... Args>
    void Error(std::string_view format, const Args&... args) {
        Write(SdkLogLevel::Error, FormatLog(format, args...));
    }

    void Write(SdkLogLevel level, std::string_view line);

private:
    Sink sink_;
};

}  // namespace engine
