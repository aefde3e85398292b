/*
 * Redraws a two-point line from the barrel each frame, and leaves it alone while the line or
 * Barrel is missing.
 */
#include "world/features/laser.hpp"

#include "platform/render/line_renderer.hpp"
#include "platform/scene/scene_object.hpp"

void Laser::OnFirstFrame() {
    line = engine::Ref<engine::LineRenderer>(Obj().FindBelow<engine::LineRenderer>());
    // OnFrame writes points 0 and 1, so both must exist.
    if (line && line->Positions.size() < 2) line->Positions.resize(2);
}

void Laser::OnFrame() {
    if (!line || !Barrel) return;
    const engine::Vec3 from = Barrel->Position();
    line->SetPosition(0, from);
    line->SetPosition(1, from + Barrel->Forward() * kLength);
}
