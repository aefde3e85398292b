#include "combat/pickups/collector.hpp"

#include "combat/pickups/collectible.hpp"
#include "platform/physics/collider.hpp"
#include "platform/scene/scene_object.hpp"

void Collector::OnTriggerEnter(engine::Collider& other) {
    if (!Enabled()) return;
    engine::SceneObject& object = other.Obj();
    if (!object.CompareTag(Collectible::CollectibleTag)) return;
    if (Collectible* pickup = object.GetComponent<Collectible>()) pickup->Collect(*this);
}
