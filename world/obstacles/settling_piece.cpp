#include "world/obstacles/settling_piece.hpp"

#include "platform/physics/physics_body.hpp"
#include "platform/scene/scene_object.hpp"

void SettlingPiece::OnFrame() {
    auto* body = GetBehaviour<engine::PhysicsBody>();
    if (!body || !body->IsSleeping()) return;
    settled_ = true;
    Obj().SetLayer(kSettledLayer);
    // A floor littered with boards is scenery until someone walks in: resting, the pieces wait outside
    // the simulation and cost its step nothing.
    body->SetStowWhenAsleep(true);
    SetEnabled(false);
}
