#pragma once
// Scene queries for game code, in terms of colliders and bodies. Transforms moved by game code are synced
// into physics before each query, so a query always sees the current placement.
#include <optional>
#include <vector>

#include "platform/physics/contact.hpp"
#include "platform/reflect/layer_mask.hpp"

namespace engine {

class Physics {
public:
    static std::optional<PhysicsHit> CastRay(Vec3 origin, Vec3 direction, float maxDistance = 10000.0f,
                                             LayerMask mask = kDefaultQueryMask);
    static std::optional<PhysicsHit> CastSegment(Vec3 start, Vec3 end, LayerMask mask = kDefaultQueryMask);
    static std::vector<Collider*> OverlapSphere(Vec3 center, float radius, LayerMask mask = kDefaultQueryMask);
    static bool CheckSphere(Vec3 center, float radius, LayerMask mask = kDefaultQueryMask);
};

}  // namespace engine
