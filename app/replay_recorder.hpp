#pragma once
// Records a run as it plays (see replay_file.hpp): hears every pointer event the input step applies,
// every focus change, and at every whole game second writes the state's checksum; a window run adds each
// frame's time step and the screen's resizes. Lines gather in memory and go to the file
// in large writes, so the frame does no I/O; if the process dies of a signal, what was gathered is
// written before it goes, so a crash still leaves its replay.
#include <cstdint>
#include <string>

#include "app/replay_file.hpp"
#include "platform/scene/engine_module.hpp"

namespace engine {
class Engine;
}

namespace app {

class ReplayRecorder final : public engine::EngineModule {
public:
    // Opens `path` (false with `error` when it cannot) and writes the header.
    bool Open(const std::string& path, const ReplayHeader& header, std::string& error);
    // Starts listening; the engine must outlive the recorder's listening (Close stops it).
    void Attach(engine::Engine& engine);
    // Writes the end line and everything gathered, and closes the file.
    void Close(const std::string& reason);
    ~ReplayRecorder() override;

    void OnRender() override;
    void OnFocusChanged(bool focused) override;
    void OnQuit() override;
    // Window runs: the time step the clock gave `frame`, and a new screen size (written when it changes).
    void NoteFrameStep(uint64_t frame, double seconds);
    void NoteScreenSize(int width, int height);
    // Escape toggled the pause: a key the pointer stream does not carry.
    void NotePauseToggle();
    const std::string& Path() const { return path_; }

private:
    void FlushIfFull();
    void WriteOut();
    static void OnFatalSignal(int signal);

    engine::Engine* engine_ = nullptr;
    std::string path_;
    int fd_ = -1;
    std::string pending_;
    std::string crashNote_;  // made beforehand: a signal handler cannot format
    int64_t lastSecond_ = 0;
    int width_ = 0, height_ = 0;
};

}  // namespace app
