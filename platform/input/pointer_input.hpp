#pragma once
// The pointer as the game reads it: the primary pointer held, pressed this frame, released this frame, and
// its position in screen pixels (origin bottom left, y up). Mouse button 0 and the first finger on the
// screen are the primary pointer: whichever goes down first owns it until it is lifted, and a finger that
// joins while it is held does not take it over.
//
// Everything arrives by injection (the window, the headless autopilot, tests). Injected events queue up
// and take effect together at the next input step of the frame (BeginFrame), so a press and a release
// injected between two frames both show in the one frame that follows.
#include <array>
#include <cstdint>
#include <vector>

#include "platform/math/vec2.hpp"

namespace engine {

enum class FingerPhase : uint8_t { Down, Moved, Held, Up, Cancelled };

class PointerInput {
public:
    static constexpr int kMouseButtons = 3;
    static constexpr int kMaxTouches = 10;

    PointerInput();

    // --- injection ---
    void InjectMouseButton(int button, bool down, Vec2 position);
    void InjectMouseMove(Vec2 position);
    void InjectTouch(int fingerId, FingerPhase phase, Vec2 position);
    // Shorthands for the primary pointer (as mouse button 0).
    void Press(Vec2 position) { InjectMouseButton(0, true, position); }
    void MoveTo(Vec2 position) { InjectMouseMove(position); }
    void Release(Vec2 position) { InjectMouseButton(0, false, position); }

    // Applies the queued events; called once per frame by the input module.
    void BeginFrame();

    // --- reading (valid from the input step of a frame to the next) ---
    bool PrimaryHeld() const { return primaryHeld_; }
    bool PrimaryPressedThisFrame() const { return primaryPressed_; }
    bool PrimaryReleasedThisFrame() const { return primaryReleased_; }
    Vec2 PrimaryPosition() const { return primaryPosition_; }
    bool MouseButtonHeld(int button) const;
    int TouchCount() const { return touchCount_; }

private:
    enum class Source : uint8_t { None, Mouse, Touch };
    struct Raw {
        enum class Kind : uint8_t { MouseButton, MouseMove, Touch } kind;
        int code;  // mouse button or finger id
        bool down;
        FingerPhase phase;
        Vec2 position;
    };
    struct Finger {
        int id = -1;
        Vec2 position;
    };

    void Apply(const Raw& e);
    void PrimaryDown(Source source, int code, Vec2 position);
    void PrimaryUp(Vec2 position);
    Finger* FindFinger(int id);

    std::vector<Raw> queue_;
    std::array<bool, kMouseButtons> mouseHeld_{};
    std::array<Finger, kMaxTouches> fingers_{};
    int touchCount_ = 0;

    Source primarySource_ = Source::None;
    int primaryFinger_ = -1;
    bool primaryHeld_ = false;
    bool primaryPressed_ = false;
    bool primaryReleased_ = false;
    Vec2 primaryPosition_;
};

}  // namespace engine
