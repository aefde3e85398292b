/*
 * Turns a running count of finished matches into a text bar with rate and time left. Done stores
 * the count but draws only when enough time has passed since the last draw, Interrupt wipes a bar
 * still standing on the line, and Finish draws once more whatever the clock says.
 */
#include "app/sim_progress.hpp"

#include <unistd.h>

#include <string>

namespace app {

SimProgress::SimProgress(int total, std::FILE* out)
    : total_(total),
      out_(out),
      terminal_(::isatty(::fileno(out)) != 0),
      start_(Clock::now()),
      lastDraw_(start_) {}

void SimProgress::Done(int matches) {
    done_ = matches;
    const auto now = Clock::now();
    const auto every = terminal_ ? std::chrono::milliseconds(100) : std::chrono::milliseconds(10000);
    if (now - lastDraw_ < every) return;
    lastDraw_ = now;
    Draw(false);
}

void SimProgress::Interrupt() {
    if (terminal_ && drawn_) std::fputs("\r\033[K", out_);
    drawn_ = false;
}

void SimProgress::Finish() {
    Draw(true);
}

void SimProgress::Draw(bool finalLine) {
    constexpr int kWidth = 30;
    const double seconds = std::chrono::duration<double>(Clock::now() - start_).count();
    const double rate = seconds > 0.0 ? done_ / seconds : 0.0;
    // Integer division rounds down: 7 of 20 fills 30 * 7 / 20 = 10 cells. done_ must not exceed
    // total_, or the number of dots below turns negative.
    const int filled = total_ > 0 ? kWidth * done_ / total_ : kWidth;
    std::string bar(static_cast<size_t>(filled), '#');
    bar.append(static_cast<size_t>(kWidth - filled), '.');
    char tail[96];
    if (finalLine)
        std::snprintf(tail, sizeof tail, "%.1f matches/s, %.1f s", rate, seconds);
    else if (rate > 0.0)
        std::snprintf(tail, sizeof tail, "%.1f matches/s, %.0f s left", rate, (total_ - done_) / rate);
    else
        std::snprintf(tail, sizeof tail, "starting");
    if (terminal_) std::fputs("\r\033[K", out_);
    std::fprintf(out_, "arena sim: [%s] %d/%d matches, %s", bar.c_str(), done_, total_, tail);
    if (!terminal_ || finalLine) std::fputc('\n', out_);
    std::fflush(out_);
    // Only an unfinished bar on a terminal stays on its line for Interrupt to wipe.
    drawn_ = terminal_ && !finalLine;
}

}  // namespace app
