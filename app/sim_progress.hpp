#pragma once
// The simulation's progress on standard error: a bar with the matches done, the rate and the time left.
// On a terminal it redraws one line in place (at most ten times a second); into a file or a pipe it
// writes a line every ten seconds and one at the end, so a log stays short.
#include <chrono>
#include <cstdio>

namespace app {

class SimProgress {
public:
    SimProgress(int total, std::FILE* out);
    void Done(int matches);
    // Clears the bar's line so another line can be written to the same stream.
    void Interrupt();
    void Finish();

private:
    void Draw(bool finalLine);
    using Clock = std::chrono::steady_clock;
    int total_;
    int done_ = 0;
    std::FILE* out_;
    bool terminal_;
    bool drawn_ = false;
    Clock::time_point start_;
    Clock::time_point lastDraw_;
};

}  // namespace app
