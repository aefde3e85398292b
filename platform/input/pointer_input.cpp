/*
 * The Inject methods only append to a queue; BeginFrame replays it in arrival order through Apply,
 * which updates the state that the getters read. Ownership of the primary pointer lives in
 * primarySource_ and primaryFinger_, taken in PrimaryDown and given up in PrimaryUp. Nothing here
 * locks, so injecting and BeginFrame must not run at the same time.
 */
#include "platform/input/pointer_input.hpp"

namespace engine {

PointerInput::PointerInput() {
    // Clearing the queue keeps its capacity, so frames with up to 64 events need no allocation.
    queue_.reserve(64);
}

void PointerInput::InjectMouseButton(int button, bool down, Vec2 position) {
    // The phase is only a filler here; Apply reads it for touches alone.
    queue_.push_back({Raw::Kind::MouseButton, button, down, FingerPhase::Down, position});
}

void PointerInput::InjectMouseMove(Vec2 position) {
    queue_.push_back({Raw::Kind::MouseMove, 0, false, FingerPhase::Moved, position});
}

void PointerInput::InjectTouch(int fingerId, FingerPhase phase, Vec2 position) {
    queue_.push_back({Raw::Kind::Touch, fingerId, false, phase, position});
}

bool PointerInput::MouseButtonHeld(int button) const {
    // The range check must come before the cast and the lookup; an untracked button reads as not
    // held.
    return button >= 0 && button < kMouseButtons && mouseHeld_[static_cast<size_t>(button)];
}

void PointerInput::BeginFrame() {
    // Only the two per-frame flags are reset; held state and position carry over. A press and
    // release in one queue end with both flags true and PrimaryHeld false.
    primaryPressed_ = false;
    primaryReleased_ = false;
    for (const Raw& e : queue_) Apply(e);
    queue_.clear();
}

PointerInput::Finger* PointerInput::FindFinger(int id) {
    // A free slot has id -1, so searching for -1 finds room for a new finger.
    for (Finger& f : fingers_)
        if (f.id == id) return &f;
    return nullptr;
}

void PointerInput::PrimaryDown(Source source, int code, Vec2 position) {
    if (primaryHeld_) return;  // someone else owns the primary pointer
    primarySource_ = source;
    primaryFinger_ = source == Source::Touch ? code : -1;
    primaryHeld_ = true;
    primaryPressed_ = true;
    primaryPosition_ = position;
}

void PointerInput::PrimaryUp(Vec2 position) {
    primaryHeld_ = false;
    primaryReleased_ = true;
    // The pointer is not handed to another finger that is still down; it stays free until the next
    // Down event.
    primaryPosition_ = position;
    primarySource_ = Source::None;
    primaryFinger_ = -1;
}

void PointerInput::Apply(const Raw& e) {
    switch (e.kind) {
        case Raw::Kind::MouseButton: {
            // Buttons we do not track (side buttons) are ignored rather than rejected: mice vary.
            if (e.code < 0 || e.code >= kMouseButtons) return;
            // Recorded before the button 0 test, so MouseButtonHeld also works for buttons that
            // never drive the primary pointer.
            mouseHeld_[static_cast<size_t>(e.code)] = e.down;
            if (e.code != 0) return;
            // Lifting the button while a finger owns the pointer, or when nobody does, must not
            // report a release, hence the ownership test.
            if (e.down) {
                PrimaryDown(Source::Mouse, 0, e.position);
            } else if (primarySource_ == Source::Mouse) {
                PrimaryUp(e.position);
            }
            return;
        }
        case Raw::Kind::MouseMove:
            // A hovering mouse moves the pointer too, unless a finger owns it.
            if (primarySource_ != Source::Touch) primaryPosition_ = e.position;
            return;
        case Raw::Kind::Touch: {
            Finger* f = FindFinger(e.code);
            switch (e.phase) {
                case FingerPhase::Down:
                    // A repeated Down for a known finger reuses its slot, so touchCount_ does not
                    // grow twice.
                    if (!f) {
                        f = FindFinger(-1);
                        if (!f) return;  // more fingers than any phone reports; drop the extra one
                        f->id = e.code;
                        ++touchCount_;
                    }
                    f->position = e.position;
                    PrimaryDown(Source::Touch, e.code, e.position);
                    return;
                case FingerPhase::Moved:
                case FingerPhase::Held:
                    if (!f) return;
                    f->position = e.position;
                    if (primarySource_ == Source::Touch && primaryFinger_ == e.code)
                        primaryPosition_ = e.position;
                    return;
                case FingerPhase::Up:
                case FingerPhase::Cancelled:
                    // A finger that was dropped or never went down has no slot; returning here
                    // keeps touchCount_ from being lowered for it.
                    if (!f) return;
                    f->id = -1;
                    --touchCount_;
                    // A cancelled touch ends the press just as a lift does, so it also shows as
                    // released this frame.
                    if (primarySource_ == Source::Touch && primaryFinger_ == e.code) PrimaryUp(e.position);
                    return;
            }
            return;
        }
    }
}

}  // namespace engine
