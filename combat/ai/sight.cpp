/*
 * Casts one segment between the raised points; any hit on the given layers blocks the view.
 */
#include "combat/ai/sight.hpp"

#include "platform/physics/physics.hpp"

bool ClearSight(engine::Vec3 from, engine::Vec3 to, float eyeHeight, engine::LayerMask blockers) {
    const engine::Vec3 up{0.0f, eyeHeight, 0.0f};
    return !engine::Physics::CastSegment(from + up, to + up, blockers).has_value();
}
