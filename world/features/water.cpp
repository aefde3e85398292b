#include "world/features/water.hpp"

#include <algorithm>
#include <cmath>

#include "platform/physics/collider.hpp"
#include "platform/physics/physics_body.hpp"
#include "platform/scene/scene_object.hpp"

void Water::Reflect(engine::TypeBuilder<Water>& t) {
    t.Field("UpwardForce", &Water::UpwardForce).Field("InWaterDrag", &Water::InWaterDrag);
}

float Water::ForceAt(float height) const {
    return UpwardForce * std::fabs(height);
}

// Only a body on the collider's own object counts: a crate whose box sits on a child is not buoyed.
void Water::OnOverlapBegin(engine::Collider& other) {
    auto* body = other.Obj().GetBehaviour<engine::PhysicsBody>();
    if (!body) return;
    body->SetDrag(InWaterDrag);
    bodies.emplace_back(body);
}

void Water::OnOverlapEnd(engine::Collider& other) {
    auto* body = other.Obj().GetBehaviour<engine::PhysicsBody>();
    if (!body) return;
    body->SetDrag(kDragOutside);
    auto it = std::find(bodies.begin(), bodies.end(), engine::Ref<engine::PhysicsBody>(body));
    if (it != bodies.end()) bodies.erase(it);
}

void Water::OnPhysicsStep() {
    // Bodies destroyed inside the pool leave no exit behind; drop them here.
    std::erase_if(bodies, [](const engine::Ref<engine::PhysicsBody>& b) { return !b; });
    for (const engine::Ref<engine::PhysicsBody>& b : bodies) {
        b->AddForce({0, ForceAt(b->Obj().Position().y), 0});
    }
}
