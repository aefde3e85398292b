/*
 * On its first frame, copies the pickup template's root object to this object's position, if the
 * flag is on and a template is set.
 */
#include "world/spawn.hpp"

#include "combat/pickups/health_collectible.hpp"
#include "platform/scene/engine.hpp"

void Spawn::Reflect(engine::TypeBuilder<Spawn>& t) {
    t.Field("SpawnHealth", &Spawn::SpawnHealth).Field("HealthCollectible", &Spawn::HealthCollectible);
}

void Spawn::OnFirstFrame() {
    // Placed once: a pickup collected later is not replaced.
    if (!SpawnHealth || !HealthCollectible) return;
    engine::Engine::Current().MakeCopy(HealthCollectible.Get()->Root(), &Obj(), Obj().Position());
}
