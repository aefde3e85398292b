#pragma once
// The clocks of recorded window runs: one that passes the real clock's time steps through and notes
// each in the replay, and one that gives them back frame by frame when the replay plays.
#include <chrono>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "app/replay_recorder.hpp"
#include "platform/scene/time.hpp"

namespace app {

class RecordingClock final : public engine::Clock {
public:
    RecordingClock(std::unique_ptr<engine::Clock> inner, ReplayRecorder& recorder,
                   std::chrono::system_clock::time_point start)
        : inner_(std::move(inner)), recorder_(recorder), start_(start) {}
    double NextFrame() override {
        const double dt = inner_->NextFrame();
        recorder_.NoteFrameStep(++frame_, dt);
        return dt;
    }
    std::chrono::system_clock::time_point WallClockStart() const override { return start_; }

private:
    std::unique_ptr<engine::Clock> inner_;
    ReplayRecorder& recorder_;
    std::chrono::system_clock::time_point start_;
    uint64_t frame_ = 0;
};

class ReplayClock final : public engine::Clock {
public:
    // `steps` in frame order; frames without one take `frameSeconds`.
    ReplayClock(std::vector<std::pair<uint64_t, double>> steps, double frameSeconds,
                std::chrono::system_clock::time_point start)
        : steps_(std::move(steps)), frameSeconds_(frameSeconds), start_(start) {}
    double NextFrame() override {
        ++frame_;
        while (next_ < steps_.size() && steps_[next_].first < frame_) ++next_;
        if (next_ < steps_.size() && steps_[next_].first == frame_) return steps_[next_++].second;
        return frameSeconds_;
    }
    std::chrono::system_clock::time_point WallClockStart() const override { return start_; }

private:
    std::vector<std::pair<uint64_t, double>> steps_;
    double frameSeconds_;
    std::chrono::system_clock::time_point start_;
    uint64_t frame_ = 0;
    size_t next_ = 0;
};

}  // namespace app
