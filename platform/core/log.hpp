#pragma once
// The engine's log: debug, warning and error lines. Lines go to stderr unless a capture is open; tests open
// a LogCapture to read them back. Text is kept verbatim (rich-text tags included); printing renders the
// tags as terminal colours, or strips them when stderr is not a terminal. Debug lines are not printed
// unless the print level is lowered to them.
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Debug, Warning, Error };

struct LogLine {
    LogLevel level;
    std::string text;
};

class Log {
public:
    static void Debug(std::string_view text) { Write(LogLevel::Debug, text); }
    static void Warning(std::string_view text) { Write(LogLevel::Warning, text); }
    static void Error(std::string_view text) { Write(LogLevel::Error, text); }
    static void Write(LogLevel level, std::string_view text);
    // Lines below this level are dropped when printing (captures see everything).
    static void SetPrintLevel(LogLevel level);
};

// While alive, every log line is recorded here (and not printed). Captures nest; the innermost wins.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<LogLine>& Lines() const { return lines_; }
    bool Contains(std::string_view fragment) const;
    bool Contains(LogLevel level, std::string_view fragment) const;
    size_t Count(LogLevel level) const;
    void Clear() { lines_.clear(); }

private:
    friend class Log;
    std::vector<LogLine> lines_;
    LogCapture* previous_;
};

}  // namespace engine
