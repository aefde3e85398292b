#pragma once
// Frame routines: C++20 coroutines hosted by a behaviour that run across frames. A routine waits with
//   co_await WaitSeconds{2};          // game (scaled) time
//   co_await WaitRealSeconds{1};  // real time
//   co_await NextFrame{};                // the routine phase of the next frame
//   co_await WaitFrameEnd{};        // the end of this frame (of the next one, if already there)
//   co_await WaitPhysicsStep{};       // after the next physics step
//   co_await WaitUntilTrue{[&] { return op->isDone; }};
//   co_await OtherRoutine();             // starts it on the same host and waits for its end
//   co_await handle;                     // waits for an already running routine to end
// A routine's life is its host's: stopping the host's routines, deactivating its object or destroying it
// abandons the routine where it stands (its frame is destroyed); disabling the host does not.
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

namespace engine {

struct RoutineHandle {
    uint32_t slot = 0;
    uint32_t generation = 0;
    bool IsEmpty() const { return slot == 0; }
    bool operator==(const RoutineHandle&) const = default;

    // Awaiting a handle waits for that routine to end (at once if it already has).
    bool await_ready() const noexcept;
    template <class P>
    bool await_suspend(std::coroutine_handle<P> h) const;
    void await_resume() const noexcept {}
};

class FrameRoutine {
public:
    struct promise_type {
        uint32_t slot = 0;
        std::exception_ptr error;

        FrameRoutine get_return_object() {
            return FrameRoutine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept { error = std::current_exception(); }

        // Routine frames come from a pool so that routines that churn do not hit the heap.
        static void* operator new(std::size_t size);
        static void operator delete(void* p, std::size_t size) noexcept;
    };
    using Handle = std::coroutine_handle<promise_type>;

    FrameRoutine() = default;
    explicit FrameRoutine(Handle h) : handle_(h) {}
    FrameRoutine(FrameRoutine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    FrameRoutine& operator=(FrameRoutine&& o) noexcept {
        if (this != &o) {
            if (handle_) handle_.destroy();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    ~FrameRoutine() {
        if (handle_) handle_.destroy();  // never started
    }
    Handle Release() { return std::exchange(handle_, {}); }

    // co_await on a routine that was not started: start it on the awaiting routine's host and wait.
    bool await_ready() const noexcept { return false; }
    bool await_suspend(Handle parent);
    void await_resume() const noexcept {}

private:
    Handle handle_;
};

struct WaitSeconds {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(FrameRoutine::Handle h) const;
    void await_resume() const noexcept {}
};

struct WaitRealSeconds {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(FrameRoutine::Handle h) const;
    void await_resume() const noexcept {}
};

struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(FrameRoutine::Handle h) const;
    void await_resume() const noexcept {}
};

struct WaitFrameEnd {
    bool await_ready() const noexcept { return false; }
    void await_suspend(FrameRoutine::Handle h) const;
    void await_resume() const noexcept {}
};

struct WaitPhysicsStep {
    bool await_ready() const noexcept { return false; }
    void await_suspend(FrameRoutine::Handle h) const;
    void await_resume() const noexcept {}
};

// Checked once per frame in the routine phase, from the next frame on.
struct WaitUntilTrue {
    std::function<bool()> condition;
    bool await_ready() const { return condition(); }
    void await_suspend(FrameRoutine::Handle h);
    void await_resume() const noexcept {}
};

namespace detail {
bool WaitForRoutine(RoutineHandle target, uint32_t waiterSlot);
}

template <class P>
bool RoutineHandle::await_suspend(std::coroutine_handle<P> h) const {
    static_assert(std::is_same_v<P, FrameRoutine::promise_type>, "only frame routines can wait for routines");
    return detail::WaitForRoutine(*this, h.promise().slot);
}

}  // namespace engine
