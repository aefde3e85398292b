#include "combat/control/input_ex.hpp"

engine::Vec3 InputEx::GetMousePos(engine::Vec3 pointer, engine::Vec2 screen) {
    // A zero-sized screen (no window yet) answers the centre rather than dividing by zero.
    if (screen.x <= 0.0f || screen.y <= 0.0f) return {0.0f, 0.0f, 2.0f * pointer.z};
    return {2.0f * (pointer.x / screen.x - 0.5f), 2.0f * (pointer.y / screen.y - 0.5f), 2.0f * pointer.z};
}

engine::Vec3 InputEx::GetAxis(const engine::PointerInput& input, engine::Vec2 screen) {
    const engine::Vec2 p = input.PrimaryPosition();
    const engine::Vec3 now = GetMousePos({p.x, p.y, 0.0f}, screen);
    if (input.PrimaryPressedThisFrame()) lastPos = now;
    return now - lastPos;
}
