/*
 * Builds each analytics event as one JSON line in memory and appends finished lines to a log file
 * in batches. The event methods share one path: BeginLine starts line_ or refuses the event,
 * AppendField adds members, and EndLine closes the line and moves it into buffer_, or only logs it
 * in debug mode. Initialise must come first, or BeginLine drops the event and counts it. Flush
 * empties buffer_ only after both the write and the close succeed, so a failed attempt leaves
 * every line for the next one.
 */
#include "platform/sdk/analytics_sdk.hpp"

#include <fcntl.h>
#include <unistd.h>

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

template <typename T>
void AppendNumber(std::string& out, T value) {
    // 32 characters hold any 64-bit integer or shortest-form float; if the conversion did fail,
    // nothing would be appended.
    char digits[32];
    auto [end, ec] = std::to_chars(digits, digits + sizeof digits, value);
    out.append(digits, ec == std::errc() ? static_cast<std::size_t>(end - digits) : 0);
}

void AppendFloat(std::string& out, float value) {
    if (!std::isfinite(value)) {
        out += "null";  // JSON has no infinities
        return;
    }
    // Passing the float without widening it keeps the text short: 0.1f becomes 0.1, not
    // 0.10000000149011612.
    AppendNumber(out, value);
}

void AppendField(std::string& out, std::string_view key, std::string_view text) {
    // The leading comma is valid because BeginLine has already written seq and time.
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
    // Filled in once here so that BeginLine can call the clock without testing it.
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
        // A failed Flush leaves buffer_ untouched, so its size is the number of bytes lost.
        if (!error.empty()) log_->Error("Analytics: {0}; {1} bytes of events lost", error, buffer_.size());
    }
}

void AnalyticsSdk::Initialise() {
    if (initialised_) return;
    // Set before BeginLine, which refuses every event until this flag is true.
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
    // A provisional number: EndLine advances sequence_ only when it keeps or logs the event, so a
    // dropped event leaves no gap and the next one takes its number.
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
    // The newline counts towards the limit. With 65,500 of 65,536 bytes used, a 60-byte line is
    // dropped, while a later one of 36 bytes or fewer still fits.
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

namespace {

// The length of the file's leading whole lines: `size` when it ends with a newline (or is empty),
// else the offset just past its last newline.
off_t WholeLinesEnd(const std::filesystem::path& path, off_t size) {
    if (size == 0) return 0;
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return size;
    char chunk[4096];
    off_t at = size;
    off_t result = 0;
    bool last = true;
    while (at > 0) {
        // Reads backwards in blocks of up to 4096 bytes. For a 5000-byte file whose last newline
        // is at offset 4500, the first block starts at 904, the newline is at index 3596 in it,
        // and the result is 904 + 3597 = 4501.
        off_t from = at > static_cast<off_t>(sizeof chunk) ? at - static_cast<off_t>(sizeof chunk) : 0;
        ssize_t n = ::pread(fd, chunk, static_cast<std::size_t>(at - from), from);
        if (n <= 0) {
            result = size;  // cannot tell: leave the file alone
            break;
        }
        if (last && chunk[n - 1] == '\n') {
            result = size;
            break;
        }
        // Only the block at the end of the file can show that the file ends in a newline.
        last = false;
        const char* r = chunk + n;
        while (r != chunk && r[-1] != '\n') --r;
        if (r != chunk) {
            result = from + (r - chunk);
            break;
        }
        at = from;
    }
    ::close(fd);
    // Still 0 when no newline was found, so the whole content counts as one torn line.
    return result;
}

}  // namespace

std::string AnalyticsSdk::Flush() {
    // With nothing buffered this is a success even when no path is set.
    if (buffer_.empty()) return {};
    const std::filesystem::path& path = settings_.eventLogPath;
    if (path.empty()) return "no event log path set";
    std::error_code ec;
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
    if (ec) return "cannot create the folder of " + path.string() + ": " + ec.message();

    // Lines go in whole or not at all: a write cut short (a full disk) is cut back off the file, and the
    // buffer keeps every line for the next flush. A line torn by a crash during an earlier write is
    // removed before appending, so a reader never meets half a record.
    int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) return "cannot open " + path.string() + ": " + std::strerror(errno);
    // Callers pass errno as an argument, so its value is taken before close can change it.
    auto fail = [&](const char* what, int err) {
        ::close(fd);
        return "cannot " + std::string(what) + " " + path.string() + ": " + std::strerror(err);
    };
    off_t end = ::lseek(fd, 0, SEEK_END);
    if (end < 0) return fail("seek in", errno);
    // Uses its own descriptor for reading, since fd is write-only.
    off_t whole = WholeLinesEnd(path, end);
    if (whole != end) {
        if (::ftruncate(fd, whole) != 0) return fail("trim a torn line of", errno);
        end = whole;
    }
    const char* p = buffer_.data();
    std::size_t left = buffer_.size();
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // A write that returns 0 sets no errno, so a full disk is reported instead.
            int err = n < 0 ? errno : ENOSPC;
            // Cuts back to the length before this flush, which also removes what earlier passes of
            // the loop wrote; the next flush resends the whole buffer.
            if (::ftruncate(fd, end) != 0) err = errno;
            return fail("write", err);
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    if (::close(fd) != 0) {
        int err = errno;
        // The data may not have reached the disk; take it back off so the retry writes it once.
        if (int again = ::open(path.c_str(), O_WRONLY | O_CLOEXEC); again >= 0) {
            if (::ftruncate(again, end) != 0) err = errno;
            ::close(again);
        }
        return "cannot write " + path.string() + ": " + std::strerror(err);
    }
    buffer_.clear();
    warnedFull_ = false;
    return {};
}

}  // namespace engine
