#pragma once
// A replay: everything a headless run needs to play again the same, frame for frame. The first line is a
// JSON header (the format's version, the build and content it was made with, the seed, the matches
// asked for, the data folder's files at the start, the clock's start and step); then one short line per
// record, each led by its frame:
//   i FRAME KIND CODE DOWN PHASE X Y   a pointer event applied at that frame's input step
//                                      (KIND: b mouse button, m mouse move, t touch)
//   c FRAME HEX                        the state's checksum at a whole game second
//   f FRAME 0|1                        the application lost or gained focus after that frame (on a
//                                      phone this is the pause and the resume)
//   t FRAME SECONDS                    window runs: the time step the clock gave that frame
//   r FRAME WIDTH HEIGHT               window runs: the screen's size from after that frame on
//   p FRAME                            window runs: the pause was toggled (Escape) after that frame
//   q FRAME                            the application was told to quit after that frame
//   e FRAME REASON...                  the end: the last frame played, and why the run stopped
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/input/pointer_input.hpp"

namespace app {

inline constexpr int kReplayVersion = 1;

struct ReplayHeader {
    int version = kReplayVersion;
    std::string build;
    std::string content;
    uint64_t seed = 1;
    int levels = 1;
    // Every file of the data folder at the start (the save and the preferences), by relative path.
    std::vector<std::pair<std::string, std::string>> dataFiles;
    int64_t clockStartMs = 0;  // the wall clock's start, milliseconds since the epoch
    double frameSeconds = 1.0 / 60.0;
    bool window = false;     // recorded in the window (its ad panel, its time steps)
    bool autopilot = false;  // the autopilot played (seeded with `seed`)
};

struct ReplayInput {
    uint64_t frame = 0;
    engine::PointerInput::Event event{};
};

struct ReplayCheck {
    uint64_t frame = 0;
    uint64_t sum = 0;
};

struct ReplayFocus {
    uint64_t frame = 0;  // sent after this frame, before the next
    bool focused = true;
};

struct ReplaySize {
    uint64_t frame = 0;  // set after this frame, before the next
    int width = 0, height = 0;
};

struct Replay {
    ReplayHeader header;
    std::vector<ReplayInput> inputs;  // in frame order
    std::vector<ReplayCheck> checks;  // in frame order
    std::vector<ReplayFocus> focus;
    std::vector<ReplaySize> sizes;
    std::vector<uint64_t> pauseToggles;              // frames after which Escape toggled the pause
    std::vector<std::pair<uint64_t, double>> steps;  // (frame, seconds), window runs only
    bool quit = false;                               // the run was told to quit at its end
    std::optional<uint64_t> endFrame;  // none: the run died before it could say (a crash, a kill)
    std::string endReason;
};

std::string ReplayHeaderLine(const ReplayHeader& header);
void AppendInputLine(std::string& out, uint64_t frame, const engine::PointerInput::Event& e);
void AppendCheckLine(std::string& out, uint64_t frame, uint64_t sum);
void AppendFocusLine(std::string& out, uint64_t frame, bool focused);
void AppendStepLine(std::string& out, uint64_t frame, double seconds);
void AppendSizeLine(std::string& out, uint64_t frame, int width, int height);
void AppendQuitLine(std::string& out, uint64_t frame);
void AppendPauseToggleLine(std::string& out, uint64_t frame);
void AppendEndLine(std::string& out, uint64_t frame, const std::string& reason);

// The replay, or nullopt with `error` naming the line and what is wrong with it.
std::optional<Replay> ReadReplay(const std::string& path, std::string& error);

}  // namespace app
