#pragma once
// Normalised pointer positions and drag deltas: positions map the screen to -1..1 on each axis, and the
// axis is the drag since the last press in the same units. Nothing in a match reads it. The press point
// is kept by the instance rather than in shared state, so each reader tracks its own drag.
#include "platform/input/pointer_input.hpp"
#include "platform/math/vec2.hpp"
#include "platform/math/vec3.hpp"

class InputEx {
public:
    // (2 (x / width - 0.5), 2 (y / height - 0.5), 2 z) for a pointer at (x, y, z) screen pixels.
    static engine::Vec3 GetMousePos(engine::Vec3 pointer, engine::Vec2 screen);
    // On the frame the primary pointer goes down, remembers where; answers the drag since then.
    engine::Vec3 GetAxis(const engine::PointerInput& input, engine::Vec2 screen);

private:
    engine::Vec3 lastPos;
};
