#pragma once
// One pointer happening from the window: a mouse button (as pointer 0) or a finger (pointers 1, 2, ...).
// Positions are drawable pixels from the bottom-left corner, like screen points.
#include "platform/math/vec2.hpp"

namespace engine {

struct PointerEvent {
    enum class Phase { Down, Move, Up };
    Phase phase = Phase::Down;
    int pointerId = 0;
    Vec2 position;
};

}  // namespace engine
