#include "platform/sdk/analytics_sdk.hpp"

#include <cerrno>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <system_error>

#include "platform/json/json_string.hpp"

namespace engine {
namespace {

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};

template <typename T>
void AppendNumber(std::string& out, T value) {
    char digits[32];
    auto [end, ec] = std::to_chars(digits, digits + sizeof digits, value);
    out.append(digits, ec == std::errc() ? static_cast<std::size_t>(end - digits) : 0);
}

void AppendFloat(std::string& out, float value) {
    if (!std::isfinite(value)) {
        out += "null";  // JSON has no infinities
        return;
    }
    AppendNumber(out, value);
}

void AppendField(std::string& out, std::string_view key, std::string_view text) {
    out += ',';
    engine::AppendJsonString(out, key);
    out += ':';
    engine::AppendJsonString(out, text);
}

void AppendField(std::string& out, std::string_view key, float value) {
    out += ',';
    engine::AppendJsonString(out, key);
    out += ':';
    AppendFloat(out, value);
}

std::string_view StatusName(ProgressionStatus status) {
    switch (status) {
        case ProgressionStatus::Start:
            return "start";
        case ProgressionStatus::Complete:
            return "complete";
        case ProgressionStatus::Fail:
            return "fail";
    }
    return "unknown";
}

}  // namespace

AnalyticsSdk::AnalyticsSdk(AnalyticsSdkSettings settings, SdkLog& log)
    : settings_(std::move(settings)), log_(&log) {
    if (!settings_.clock) {
        settings_.clock = [] {
            using namespace std::chrono;
            return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
        };
    }
    // Reserved once, so that recording an event in a frame allocates nothing.
    buffer_.reserve(settings_.maxBufferedBytes);
    line_.reserve(1024);
}

AnalyticsSdk::~AnalyticsSdk() {
    if (!buffer_.empty()) {
        std::string error = Flush();
        if (!error.empty()) log_->Error("Analytics: {0}; {1} bytes of events lost", error, buffer_.size());
    }
}

void AnalyticsSdk::Initialise() {
    if (initialised_) return;
    initialised_ = true;
    if (BeginLine("initialise")) EndLine();
}

bool AnalyticsSdk::BeginLine(std::string_view category) {
    if (!initialised_) {
        if (!warnedBeforeInit_) log_->Warning("Analytics: events before Initialise are dropped");
        warnedBeforeInit_ = true;
        ++dropped_;
        return false;
    }
    line_.clear();
    line_ += "{\"seq\":";
    AppendNumber(line_, sequence_ + 1);
    line_ += ",\"time\":";
    AppendNumber(line_, settings_.clock());
    AppendField(line_, "category", category);
    return true;
}

void AnalyticsSdk::EndLine() {
    line_ += "}\n";
    if (settings_.debug) {
        ++sequence_;
        std::string_view text(line_.data(), line_.size() - 1);
        log_->Debug("[Analytics SDK] {0}", text);
        return;
    }
    if (buffer_.size() + line_.size() > settings_.maxBufferedBytes) {
        if (!warnedFull_) {
            log_->Warning("Analytics: event buffer full ({0} bytes); events dropped until the next flush",
                          settings_.maxBufferedBytes);
        }
        warnedFull_ = true;
        ++dropped_;
        return;
    }
    ++sequence_;
    buffer_ += line_;
}

void AnalyticsSdk::DesignEvent(std::string_view eventId) {
    if (!BeginLine("design")) return;
    AppendField(line_, "event_id", eventId);
    EndLine();
}

void AnalyticsSdk::DesignEvent(std::string_view eventId, float value) {
    if (!BeginLine("design")) return;
    AppendField(line_, "event_id", eventId);
    AppendField(line_, "value", value);
    EndLine();
}

void AnalyticsSdk::ProgressionEvent(ProgressionStatus status, std::string_view progression) {
    if (!BeginLine("progression")) return;
    AppendField(line_, "status", StatusName(status));
    AppendField(line_, "progression", progression);
    EndLine();
}

void AnalyticsSdk::ResourceEvent(ResourceFlow flow, std::string_view currency, float amount,
                                 std::string_view itemType, std::string_view itemId) {
    if (!BeginLine("resource")) return;
    AppendField(line_, "flow", flow == ResourceFlow::Source ? "source" : "sink");
    AppendField(line_, "currency", currency);
    AppendField(line_, "amount", amount);
    AppendField(line_, "item_type", itemType);
    AppendField(line_, "item_id", itemId);
    EndLine();
}

std::string AnalyticsSdk::Flush() {
    if (buffer_.empty()) return {};
    const std::filesystem::path& path = settings_.eventLogPath;
    if (path.empty()) return "no event log path set";
    std::error_code ec;
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
    if (ec) return "cannot create the folder of " + path.string() + ": " + ec.message();

    std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "ab"));
    if (!file) return "cannot open " + path.string() + ": " + std::strerror(errno);
    std::size_t written = std::fwrite(buffer_.data(), 1, buffer_.size(), file.get());
    bool ok = written == buffer_.size() && std::fflush(file.get()) == 0;
    int writeErrno = errno;
    bool closed = std::fclose(file.release()) == 0;
    if (!ok || !closed) {
        // Keep only what did not reach the file: the next flush completes a line cut short here instead of
        // writing it twice.
        buffer_.erase(0, written);
        return "cannot write " + path.string() + ": " + std::strerror(ok ? errno : writeErrno);
    }
    buffer_.clear();
    warnedFull_ = false;
    return {};
}

}  // namespace engine
