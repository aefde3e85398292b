/*
 * Gathers replay lines in pending_ and sends them to fd_ when enough have piled up, at Close, on
 * destruction or on a fatal signal. Open comes first, then Attach, which hooks the pointer tap,
 * the engine's callbacks and the signal handlers; Close unhooks them again. The Note methods test
 * fd_, so calls before Open or after Close are dropped.
 */
#include "app/replay_recorder.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cmath>
#include <csignal>
#include <cstring>

#include "app/state_checksum.hpp"
#include "platform/input/input_module.hpp"
#include "platform/scene/engine.hpp"

namespace app {

namespace {
// A signal handler can only reach the recorder through a process-wide pointer: the one recording now.
std::atomic<ReplayRecorder*> g_recording{nullptr};
constexpr size_t kWriteAt = 1 << 16;
constexpr int kFatalSignals[] = {SIGSEGV, SIGABRT, SIGFPE, SIGBUS, SIGILL};

// One write() may take only part of the data or be interrupted, so this loops until all is gone or
// a real error comes. The signal handler uses it too, so it must not allocate or lock.
bool WriteAll(int fd, const char* data, size_t size) {
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        data += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}
}  // namespace

bool ReplayRecorder::Open(const std::string& path, const ReplayHeader& header, std::string& error) {
    fd_ = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd_ < 0) {
        error = "cannot write the replay '" + path + "': " + std::strerror(errno);
        return false;
    }
    path_ = path;
    pending_.reserve(2 * kWriteAt);
    pending_ = ReplayHeaderLine(header) + "\n";
    // Sends the header now and not with the first full buffer, so a run that dies early has it in
    // its file.
    WriteOut();
    return true;
}

void ReplayRecorder::Attach(engine::Engine& engine) {
    engine_ = &engine;
    auto* input = engine.FindModule<engine::InputModule>();
    if (input)
        input->Pointer().SetEventTap([this](const engine::PointerInput::Event& e) {
            AppendInputLine(pending_, engine_->TimeData().frameCount, e);
            FlushIfFull();
        });
    engine.AddModule(this);
    // The current second counts as seen: attached at game time 0, the first checksum comes when
    // the time reaches 1.
    lastSecond_ = static_cast<int64_t>(std::floor(engine.TimeData().gameTime));
    crashNote_ = "arena: the process died of a signal; its replay is " + path_ + "\n";
    // Set after crashNote_, because from here on the handler may read the note, fd_ and pending_.
    g_recording = this;
    for (int s : kFatalSignals) std::signal(s, &ReplayRecorder::OnFatalSignal);
}

void ReplayRecorder::OnRender() {
    const int64_t second = static_cast<int64_t>(std::floor(engine_->TimeData().gameTime));
    // At most one checksum a frame: going from 3.98 to 4.01 writes one, and a jump from 3.9 to 6.2
    // also writes just one.
    if (second <= lastSecond_) return;
    lastSecond_ = second;
    AppendCheckLine(pending_, engine_->TimeData().frameCount, StateChecksum(*engine_));
    FlushIfFull();
}

void ReplayRecorder::OnFocusChanged(bool focused) {
    if (fd_ < 0 || !engine_) return;
    AppendFocusLine(pending_, engine_->TimeData().frameCount, focused);
    FlushIfFull();
}

void ReplayRecorder::OnQuit() {
    if (fd_ < 0 || !engine_) return;
    AppendQuitLine(pending_, engine_->TimeData().frameCount);
}

void ReplayRecorder::NoteFrameStep(uint64_t frame, double seconds) {
    if (fd_ < 0) return;
    AppendStepLine(pending_, frame, seconds);
    FlushIfFull();
}

void ReplayRecorder::NotePauseToggle() {
    if (fd_ < 0 || !engine_) return;
    AppendPauseToggleLine(pending_, engine_->TimeData().frameCount);
    FlushIfFull();
}

void ReplayRecorder::NoteScreenSize(int width, int height) {
    // The stored size starts at 0 by 0, so the first real size is recorded, and repeats of it are
    // not.
    if (fd_ < 0 || !engine_ || (width == width_ && height == height_)) return;
    width_ = width;
    height_ = height;
    AppendSizeLine(pending_, engine_->TimeData().frameCount, width, height);
    FlushIfFull();
}

void ReplayRecorder::Close(const std::string& reason) {
    if (fd_ < 0) return;
    if (engine_) {
        // The tap goes before the end line is added, since ReadReplay refuses a record after it.
        if (auto* input = engine_->FindModule<engine::InputModule>()) input->Pointer().SetEventTap({});
        engine_->RemoveModule(this);
        AppendEndLine(pending_, engine_->TimeData().frameCount, reason);
    }
    g_recording = nullptr;
    for (int s : kFatalSignals) std::signal(s, SIG_DFL);
    WriteOut();
    ::close(fd_);
    fd_ = -1;
    engine_ = nullptr;
}

ReplayRecorder::~ReplayRecorder() {
    // Without Close the engine may be gone already: keep what was gathered, with no end line.
    if (fd_ < 0) return;
    // Another recorder may have attached since, and its pointer must stay.
    if (g_recording == this) g_recording = nullptr;
    WriteOut();
    ::close(fd_);
}

void ReplayRecorder::FlushIfFull() {
    if (pending_.size() >= kWriteAt) WriteOut();
}

void ReplayRecorder::WriteOut() {
    WriteAll(fd_, pending_.data(), pending_.size());
    pending_.clear();
}

void ReplayRecorder::OnFatalSignal(int signal) {
    // Only async-signal-safe calls: write what was gathered, then die of the same signal.
    if (ReplayRecorder* r = g_recording.load()) {
        WriteAll(r->fd_, r->pending_.data(), r->pending_.size());
        ::close(r->fd_);
        WriteAll(STDERR_FILENO, r->crashNote_.data(), r->crashNote_.size());
    }
    // The default action has to be back before the raise, or the signal would lead into this
    // handler again instead of ending the process.
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

}  // namespace app
