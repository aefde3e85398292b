/*
 * Keeps suspended coroutines in slot-indexed records and continues them when their wait is over.
 * An awaiter reaches the scheduler through Current() and files its routine in one of three wait
 * lists or as another routine's waiter; the resume phases then step what is due. Ended routines
 * are not searched for in the lists: releasing a slot raises its generation, so old handles fail
 * Valid(). A step can start routines and reallocate records_, so no Record reference may be used
 * after a resume.
 */
#include "platform/scene/routine_scheduler.hpp"

#include <cstdlib>
#include <new>
#include <string>

#include "platform/core/log.hpp"
#include "platform/scene/behaviour.hpp"
#include "platform/scene/reference_report.hpp"
#include "platform/scene/scene_object.hpp"

namespace engine {

namespace {
// Each constructor saves the former value and the destructor puts it back, so schedulers must be
// destroyed in reverse order of creation.
RoutineScheduler* g_current = nullptr;

// Size-classed free lists for coroutine frames: a process-wide pool, main thread only.
constexpr std::size_t kClass = 64;
constexpr std::size_t kClasses = 16;  // frames up to 1 KiB are pooled
// Laid over the freed frame's own memory, so the list needs no storage of its own.
struct FreeBlock {
    FreeBlock* next;
};
FreeBlock* g_free[kClasses] = {};
}  // namespace

// Rounds up to units of 64 bytes: 100 gives c = 163 / 64 = 2. A fresh block then gets the full 128
// bytes, because a larger frame of the same class may reuse it later.
void* FrameRoutine::promise_type::operator new(std::size_t size) {
    std::size_t c = (size + kClass - 1) / kClass;
    if (c < kClasses && g_free[c]) {
        FreeBlock* b = g_free[c];
        g_free[c] = b->next;
        return b;
    }
    if (c < kClasses) return ::operator new(c* kClass);
    return ::operator new(size);
}

// Must reach the same class as operator new did; pooled blocks are not returned to the heap.
void FrameRoutine::promise_type::operator delete(void* p, std::size_t size) noexcept {
    std::size_t c = (size + kClass - 1) / kClass;
    if (c < kClasses) {
        auto* b = static_cast<FreeBlock*>(p);
        b->next = g_free[c];
        g_free[c] = b;
        return;
    }
    ::operator delete(p);
}

// Record 0 is a dummy, so that slot 0 can mean "none" in handles, host links and the free list.
RoutineScheduler::RoutineScheduler() : records_(1), previous_(g_current) {
    g_current = this;
    frameWaits_.reserve(64);
    processing_.reserve(64);
}

RoutineScheduler::~RoutineScheduler() {
    for (uint32_t i = 1; i < records_.size(); ++i)
        if (records_[i].live && records_[i].handle) records_[i].handle.destroy();
    // Restored last, so a local's destructor run by destroy() above still finds this scheduler
    // through Current().
    g_current = previous_;
}

RoutineScheduler& RoutineScheduler::Current() {
    return *g_current;
}

// May grow records_, which invalidates Record references. The generation is left alone, since
// Release already raised it.
uint32_t RoutineScheduler::Allocate() {
    uint32_t slot;
    if (freeHead_) {
        slot = freeHead_;
        freeHead_ = records_[slot].nextFree;
    } else {
        slot = static_cast<uint32_t>(records_.size());
        records_.emplace_back();
    }
    Record& r = records_[slot];
    r.live = true;
    r.running = r.abandoned = false;
    r.wait = Wait::None;
    r.waiter = {};
    ++live_;
    return slot;
}

RoutineHandle RoutineScheduler::Launch(Behaviour& host, FrameRoutine::Handle h) {
    uint32_t slot = Allocate();
    Record& r = records_[slot];
    r.handle = h;
    r.host = host.Id();
    h.promise().slot = slot;
    // Link into the host's list so that stopping the host finds its routines without a search.
    r.hostPrev = 0;
    r.hostNext = host.routineHead_;
    if (host.routineHead_) records_[host.routineHead_].hostPrev = slot;
    host.routineHead_ = slot;
    // Taken before the first step: if the routine ends within it, the caller gets a stale handle,
    // not one naming the slot's next user.
    RoutineHandle handle = HandleOf(slot);
    Resume(slot);  // the first step runs inside the call that starts the routine
    return handle;
}

// Takes over the frame, so each path must launch or destroy it. An empty routine gives an empty
// handle.
RoutineHandle RoutineScheduler::Start(Behaviour& host, FrameRoutine routine) {
    FrameRoutine::Handle h = routine.Release();
    if (!h) return {};
    if (!host.Obj().ActiveInTree() || host.destroying_) {
        Log::Error("Routine '" + std::string(host.Type().name) +
                   "' couldn't be started because the object '" + host.Obj().Name() + "' is inactive");
        h.destroy();
        return {};
    }
    return Launch(host, h);
}

// False lets the parent go on without suspending. That covers a child that ends in its first step:
// its handle is stale when WaitFor checks it.
bool RoutineScheduler::StartChildAndWait(FrameRoutine::Handle child, uint32_t parentSlot) {
    auto* host = static_cast<Behaviour*>(ObjectRegistry::Resolve(records_[parentSlot].host));
    if (!host) {
        child.destroy();
        return false;
    }
    RoutineHandle c = Launch(*host, child);
    return WaitFor(c, parentSlot);
}

bool RoutineScheduler::WaitFor(RoutineHandle child, uint32_t parentSlot) {
    if (!Valid(child) || child.slot == parentSlot) return false;
    Record& c = records_[child.slot];
    if (!c.waiter.IsEmpty() && Valid(c.waiter)) {
        Log::Error("A routine is already waiting for this routine; only one may");
        return false;
    }
    c.waiter = HandleOf(parentSlot);
    records_[parentSlot].wait = Wait::Routine;
    return true;
}

// A coroutine frame must not be destroyed while it executes, so a stop during the step only sets
// abandoned and the release happens here afterwards. The wait is cleared first, because an awaiter
// reached in the step sets it anew.
void RoutineScheduler::Resume(uint32_t slot) {
    records_[slot].wait = Wait::None;
    records_[slot].running = true;
    FrameRoutine::Handle h = records_[slot].handle;
    h.resume();
    // records_ may have grown while the routine ran: index again.
    records_[slot].running = false;
    if (h.done()) {
        Finish(slot);
    } else if (records_[slot].abandoned) {
        Release(slot);
    }
}

// Ends a routine that has reached its final suspend point. An exception is logged and goes no
// further: the waiter continues as after a normal end.
void RoutineScheduler::Finish(uint32_t slot) {
    Record& r = records_[slot];
    std::exception_ptr error = r.handle.promise().error;
    if (error) {
        std::string where = "routine";
        auto* host = static_cast<Behaviour*>(ObjectRegistry::Resolve(r.host));
        if (host) where = "routine of " + host->Type().name + " on '" + host->Obj().Name() + "'";
        try {
            std::rethrow_exception(error);
        } catch (const MissingReference& e) {
            Log::Error("Exception in " + where + ": " +
                       (host ? DescribeMissingReference(*host, e) : e.what()));
        } catch (const std::exception& e) {
            Log::Error("Exception in " + where + ": " + e.what());
        } catch (...) {
            Log::Error("Exception in " + where);
        }
    }
    RoutineHandle waiter = r.waiter;
    bool abandoned = r.abandoned;
    Release(slot);
    // The routine waiting for this one goes on right away, in this same phase.
    if (!abandoned && Valid(waiter) && records_[waiter.slot].wait == Wait::Routine &&
        !records_[waiter.slot].abandoned)
        Resume(waiter.slot);
}

// Destroying the frame comes last, because its locals' destructors may call back into the
// scheduler and must find the links updated. Example: slot 3 handed out as {3, 1} gets generation
// 2 here, so a leftover {3, 1} in a wait list is skipped even when the slot is reused.
void RoutineScheduler::Release(uint32_t slot) {
    Record& r = records_[slot];
    if (!r.live) return;
    FrameRoutine::Handle h = r.handle;
    // Unlink from the host's list.
    if (r.hostPrev) {
        records_[r.hostPrev].hostNext = r.hostNext;
    } else if (auto* host = static_cast<Behaviour*>(ObjectRegistry::Resolve(r.host))) {
        if (host->routineHead_ == slot) host->routineHead_ = r.hostNext;
    }
    if (r.hostNext) records_[r.hostNext].hostPrev = r.hostPrev;
    r.live = false;
    r.handle = {};
    r.condition = nullptr;
    ++r.generation;
    r.nextFree = freeHead_;
    freeHead_ = slot;
    --live_;
    if (h) h.destroy();  // may run destructors of the routine's locals
}

void RoutineScheduler::Abandon(uint32_t slot) {
    Record& r = records_[slot];
    if (!r.live) return;
    if (r.running) {
        r.abandoned = true;  // released when it next suspends
        return;
    }
    Release(slot);
}

void RoutineScheduler::Stop(RoutineHandle handle) {
    if (Valid(handle)) Abandon(handle.slot);
}

void RoutineScheduler::StopAll(Behaviour& host) {
    uint32_t slot = host.routineHead_;
    while (slot) {
        // Read before Release, which unlinks the record. A running routine stays linked until its
        // step ends.
        uint32_t next = records_[slot].hostNext;
        if (records_[slot].running) {
            records_[slot].abandoned = true;
        } else {
            Release(slot);
        }
        slot = next;
    }
}

bool RoutineScheduler::IsRunning(RoutineHandle handle) const {
    return Valid(handle);
}

// Stamps the frame for the check in Ready, and stores a handle rather than a bare slot so that
// reuse is noticed.
void RoutineScheduler::Enqueue(std::vector<RoutineHandle>& list, uint32_t slot, Wait wait) {
    Record& r = records_[slot];
    r.wait = wait;
    r.frame = frame_;
    list.push_back(HandleOf(slot));
}

// The deadline is absolute: 2 seconds asked at game time 10 gives 12. A wait of 0 still lasts
// until the next frame, because of the frame check in Ready.
void RoutineScheduler::WaitGameTime(uint32_t slot, float seconds) {
    records_[slot].until = gameTime_ + seconds;
    Enqueue(frameWaits_, slot, Wait::GameTime);
}
void RoutineScheduler::WaitRealTime(uint32_t slot, float seconds) {
    records_[slot].until = realTime_ + seconds;
    Enqueue(frameWaits_, slot, Wait::RealTime);
}
void RoutineScheduler::WaitNextFrame(uint32_t slot) {
    Enqueue(frameWaits_, slot, Wait::NextFrame);
}
void RoutineScheduler::WaitEndOfFrame(uint32_t slot) {
    Enqueue(endOfFrameWaits_, slot, Wait::EndOfFrame);
}
void RoutineScheduler::WaitFixed(uint32_t slot) {
    Enqueue(fixedWaits_, slot, Wait::Fixed);
}
void RoutineScheduler::WaitCondition(uint32_t slot, std::function<bool()> condition) {
    records_[slot].condition = std::move(condition);
    Enqueue(frameWaits_, slot, Wait::Condition);
}

bool RoutineScheduler::Ready(const Record& r) const {
    if (r.frame >= frame_) return false;  // never in the frame the wait began
    switch (r.wait) {
        case Wait::NextFrame:
            return true;
        // Durations arrive as floats: allow for their rounding so a wait of a whole number of frames
        // ends on that frame.
        case Wait::GameTime:
            // For example, 0.1f is about 0.1000000015; with the clock at 0.1 a bare comparison
            // would fail and cost one more frame.
            return gameTime_ + 1e-6 >= r.until;
        case Wait::RealTime:
            return realTime_ + 1e-6 >= r.until;
        case Wait::Condition:
            return r.condition && r.condition();
        default:
            return false;
    }
}

void RoutineScheduler::ResumeFrameWaits() {
    processing_.clear();
    processing_.swap(frameWaits_);  // waits begun while resuming land in the fresh list
    for (size_t i = 0; i < processing_.size(); ++i) {
        RoutineHandle h = processing_[i];
        if (!Valid(h)) continue;
        Record& r = records_[h.slot];
        if (r.abandoned || r.running) continue;
        bool waiting = r.wait == Wait::NextFrame || r.wait == Wait::GameTime || r.wait == Wait::RealTime ||
                       r.wait == Wait::Condition;
        if (!waiting) continue;
        bool ready = false;
        // A throwing condition ends its own routine only; the rest of the list is still served.
        try {
            ready = Ready(r);
        } catch (const std::exception& e) {
            Log::Error(std::string("Exception in a routine's wait condition: ") + e.what());
            Abandon(h.slot);
            continue;
        }
        if (ready) {
            Resume(h.slot);
        } else {
            frameWaits_.push_back(h);
        }
    }
    processing_.clear();
}

// Ready is not asked, here or at the end of the frame, so a wait begun earlier in the same frame
// can end in it. One begun during this loop waits for the next step.
void RoutineScheduler::ResumeFixedWaits() {
    processing_.clear();
    processing_.swap(fixedWaits_);
    for (RoutineHandle h : processing_)
        if (Valid(h) && records_[h.slot].wait == Wait::Fixed && !records_[h.slot].abandoned) Resume(h.slot);
    processing_.clear();
}

void RoutineScheduler::ResumeEndOfFrame() {
    processing_.clear();
    processing_.swap(endOfFrameWaits_);  // a wait begun now resumes at the end of the next frame
    for (RoutineHandle h : processing_)
        if (Valid(h) && records_[h.slot].wait == Wait::EndOfFrame && !records_[h.slot].abandoned)
            Resume(h.slot);
    processing_.clear();
}

// --- awaiters ---

bool RoutineHandle::await_ready() const noexcept {
    // An empty or stale handle counts as ended, so co_await goes on without suspending.
    return !RoutineScheduler::Current().IsRunning(*this);
}

bool detail::WaitForRoutine(RoutineHandle target, uint32_t waiterSlot) {
    return RoutineScheduler::Current().WaitFor(target, waiterSlot);
}

bool FrameRoutine::await_suspend(Handle parent) {
    // Ownership leaves the awaited FrameRoutine here, so that its destructor does not destroy a
    // frame the scheduler now holds.
    Handle child = Release();
    if (!child) return false;
    return RoutineScheduler::Current().StartChildAndWait(child, parent.promise().slot);
}

void WaitSeconds::await_suspend(FrameRoutine::Handle h) const {
    RoutineScheduler::Current().WaitGameTime(h.promise().slot, seconds);
}
void WaitRealSeconds::await_suspend(FrameRoutine::Handle h) const {
    RoutineScheduler::Current().WaitRealTime(h.promise().slot, seconds);
}
void NextFrame::await_suspend(FrameRoutine::Handle h) const {
    RoutineScheduler::Current().WaitNextFrame(h.promise().slot);
}
void WaitFrameEnd::await_suspend(FrameRoutine::Handle h) const {
    RoutineScheduler::Current().WaitEndOfFrame(h.promise().slot);
}
void WaitPhysicsStep::await_suspend(FrameRoutine::Handle h) const {
    RoutineScheduler::Current().WaitFixed(h.promise().slot);
}
// The condition moves into the record, where Ready calls it in later frames; await_ready has
// already tried it once.
void WaitUntilTrue::await_suspend(FrameRoutine::Handle h) {
    RoutineScheduler::Current().WaitCondition(h.promise().slot, std::move(condition));
}

}  // namespace engine
