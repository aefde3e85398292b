#pragma once
// Stand-in for the analytics SDK: design, progression and resource events, each kept as one JSON line in an
// event log file (JSON Lines, appended across runs). Events are buffered in memory, so the frame that
// reports one touches no disk; Flush writes them, and the engine calls it outside the frame (on focus loss,
// at quit, or on a timer). With `debug` set, events are logged instead of recorded, like the game's own
// services in debug mode.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "platform/sdk/sdk_log.hpp"

namespace engine {

enum class ProgressionStatus { Start, Complete, Fail };
enum class ResourceFlow { Source, Sink };

struct AnalyticsSdkSettings {
    std::filesystem::path eventLogPath;
    bool debug = false;
    // Events beyond this many buffered bytes are dropped (and counted) until the next Flush.
    std::size_t maxBufferedBytes = 64 * 1024;
    // Milliseconds since the Unix epoch for each event's "time"; the wall clock when empty.
    std::function<std::int64_t()> clock;
};

class AnalyticsSdk {
public:
    AnalyticsSdk(AnalyticsSdkSettings settings, SdkLog& log);
    ~AnalyticsSdk();  // flushes what is left
    AnalyticsSdk(const AnalyticsSdk&) = delete;
    AnalyticsSdk& operator=(const AnalyticsSdk&) = delete;

    // Events before Initialise are dropped with a warning, as the real SDK would.
    void Initialise();
    bool IsInitialised() const { return initialised_; }

    void DesignEvent(std::string_view eventId);
    void DesignEvent(std::string_view eventId, float value);
    void ProgressionEvent(ProgressionStatus status, std::string_view progression);
    void ResourceEvent(ResourceFlow flow, std::string_view currency, float amount, std::string_view itemType,
                       std::string_view itemId);

    // Appends the buffered lines to the event log. On failure the lines stay buffered for the next try and
    // the reason (naming the file) is returned; empty on success.
    std::string Flush();

    std::size_t BufferedBytes() const { return buffer_.size(); }
    std::size_t DroppedEvents() const { return dropped_; }
    std::uint64_t EventsRecorded() const { return sequence_; }

private:
    bool BeginLine(std::string_view category);
    void EndLine();

    AnalyticsSdkSettings settings_;
    SdkLog* log_;
    std::string buffer_;  // whole lines, ready to append
    std::string line_;    // the line being built
    std::uint64_t sequence_ = 0;
    std::size_t dropped_ = 0;
    bool initialised_ = false;
    bool warnedBeforeInit_ = false;
    bool warnedFull_ = false;
};

}  // namespace engine
