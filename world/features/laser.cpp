#include "world/features/laser.hpp"

#include "platform/render/line_renderer.hpp"
#include "platform/scene/scene_object.hpp"

void Laser::Start() {
    line = engine::Ref<engine::LineRenderer>(Obj().GetComponentInChildren<engine::LineRenderer>());
    if (line && line->Positions.size() < 2) line->Positions.resize(2);
}

void Laser::Update() {
    if (!line || !Barrel) return;
    const engine::Vec3 from = Barrel->Position();
    line->SetPosition(0, from);
    line->SetPosition(1, from + Barrel->Forward() * kLength);
}
