#pragma once
// Runs frame routines: keeps one record per live routine, the waits they stand in, and resumes them in
// the engine's routine phases. Owned by the Engine; reached by the awaiters through Current().
#include <functional>
#include <vector>

#include "platform/core/object.hpp"
#include "platform/scene/routine.hpp"

namespace engine {

class Behaviour;

class RoutineScheduler {
public:
    RoutineScheduler();
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    static RoutineScheduler& Current();

    RoutineHandle Start(Behaviour& host, FrameRoutine routine);
    void Stop(RoutineHandle handle);
    void StopAll(Behaviour& host);
    bool IsRunning(RoutineHandle handle) const;
    size_t LiveCount() const { return live_; }

    // The engine's clocks, refreshed at the start of every frame and of every physics step.
    void SetClock(double gameTime, double realTime, uint64_t frame) {
        gameTime_ = gameTime;
        realTime_ = realTime;
        frame_ = frame;
    }

    // Phases of the frame.
    void ResumeFrameWaits();  // one-frame, game-time, real-time and condition waits
    void ResumeFixedWaits();  // after a physics step
    void ResumeEndOfFrame();  // end of frame

    // Used by the awaiters.
    void WaitGameTime(uint32_t slot, float seconds);
    void WaitRealTime(uint32_t slot, float seconds);
    void WaitNextFrame(uint32_t slot);
    void WaitEndOfFrame(uint32_t slot);
    void WaitFixed(uint32_t slot);
    void WaitCondition(uint32_t slot, std::function<bool()> condition);
    // Parent waits for child; false when the child already ended (the parent goes on at once).
    bool WaitFor(RoutineHandle child, uint32_t parentSlot);
    // Starts `child` on the host of the routine in `parentSlot` and makes the parent wait for it.
    bool StartChildAndWait(FrameRoutine::Handle child, uint32_t parentSlot);

private:
    enum class Wait : uint8_t { None, NextFrame, GameTime, RealTime, Condition, EndOfFrame, Fixed, Routine };
    struct Record {
        FrameRoutine::Handle handle;
        ObjectId host;
        uint32_t generation = 1;
        Wait wait = Wait::None;
        bool running = false;
        bool abandoned = false;
        bool live = false;
        double until = 0.0;
        uint64_t frame = 0;  // frame in which the wait began
        std::function<bool()> condition;
        RoutineHandle waiter;  // routine waiting for this one to end
        uint32_t hostPrev = 0, hostNext = 0, nextFree = 0;
    };

    uint32_t Allocate();
    RoutineHandle Launch(Behaviour& host, FrameRoutine::Handle h);
    void Resume(uint32_t slot);
    void Finish(uint32_t slot);
    void Release(uint32_t slot);
    void Abandon(uint32_t slot);
    bool Ready(const Record& r) const;
    void Enqueue(std::vector<RoutineHandle>& list, uint32_t slot, Wait wait);
    RoutineHandle HandleOf(uint32_t slot) const { return {slot, records_[slot].generation}; }
    bool Valid(RoutineHandle h) const {
        return h.slot != 0 && h.slot < records_.size() && records_[h.slot].generation == h.generation &&
               records_[h.slot].live;
    }

    std::vector<Record> records_;
    uint32_t freeHead_ = 0;
    size_t live_ = 0;
    std::vector<RoutineHandle> frameWaits_, fixedWaits_, endOfFrameWaits_;
    std::vector<RoutineHandle> processing_;
    double gameTime_ = 0.0, realTime_ = 0.0;
    uint64_t frame_ = 0;
    RoutineScheduler* previous_ = nullptr;
};

}  // namespace engine
