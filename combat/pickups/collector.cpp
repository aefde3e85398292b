/*
 * Filters overlaps by the tag that Collectible sets on itself, then leaves acceptance and repeated
 * contacts to Collectible::Collect.
 */
#include "combat/pickups/collector.hpp"

#include "combat/pickups/collectible.hpp"
#include "platform/physics/collider.hpp"
#include "platform/scene/scene_object.hpp"

void Collector::OnOverlapBegin(engine::Collider& other) {
    if (!Enabled()) return;
    engine::SceneObject& object = other.Obj();
    if (!object.HasTag(Collectible::CollectibleTag)) return;
    if (Collectible* pickup = object.GetBehaviour<Collectible>()) pickup->Collect(*this);
}
