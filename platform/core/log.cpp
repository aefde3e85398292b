/*
 * Sends each log line to one of two places: the innermost open capture, or stderr. A file-wide
 * pointer holds the current capture, and each capture remembers the one it replaced, which forms a
 * stack. The print level and the markup rendering apply only on the stderr path.
 */
#include "platform/core/log.hpp"

#include <cstdio>

#include "platform/core/log_markup.hpp"

namespace engine {

namespace {
// The log is one of the engine's documented process-wide singletons: main thread only.
LogCapture* g_capture = nullptr;
// Debug chatter is for developers; a run asks for it with --verbose.
LogLevel g_printLevel = LogLevel::Warning;

const char* Prefix(LogLevel level) {
    switch (level) {
        case LogLevel::Debug:
            return "";
        case LogLevel::Warning:
            return "warning: ";
        case LogLevel::Error:
            return "error: ";
    }
    return "";
}
}  // namespace

void Log::Write(LogLevel level, std::string_view text) {
    // This test comes before the level check, so a capture also records lines that would be too
    // minor to print.
    if (g_capture) {
        g_capture->lines_.push_back({level, std::string(text)});
        return;
    }
    if (level < g_printLevel) return;
    const std::string shown =
        RenderLogMarkup(text, StderrWantsColours() ? MarkupOutput::TerminalColours : MarkupOutput::Plain);
    std::fprintf(stderr, "%s%s\n", Prefix(level), shown.c_str());
}

void Log::SetPrintLevel(LogLevel level) {
    g_printLevel = level;
}

LogCapture::LogCapture() : previous_(g_capture) {
    g_capture = this;
}
// Restoring the saved pointer is correct only if captures are destroyed in reverse order of
// creation, as nested local variables are.
LogCapture::~LogCapture() {
    g_capture = previous_;
}

bool LogCapture::Contains(std::string_view fragment) const {
    for (const auto& l : lines_)
        if (l.text.find(fragment) != std::string::npos) return true;
    return false;
}

bool LogCapture::Contains(LogLevel level, std::string_view fragment) const {
    for (const auto& l : lines_)
        if (l.level == level && l.text.find(fragment) != std::string::npos) return true;
    return false;
}

size_t LogCapture::Count(LogLevel level) const {
    size_t n = 0;
    // The comparison adds 1 for a match and 0 otherwise.
    for (const auto& l : lines_) n += l.level == level;
    return n;
}

}  // namespace engine
