#pragma once
// Scene queries over a WorldState: rays and sphere overlaps, filtered by layer mask and trigger flag.
// Stowed bodies the query could find are brought back first.
#include <optional>
#include <vector>

#include "platform/physics/detail/world_state.hpp"

namespace engine::detail {

std::optional<RayHit> CastRay(WorldState& w, Vec3 origin, Vec3 direction, float maxDistance, LayerMask mask,
                              bool triggers);
int CastRayAll(WorldState& w, Vec3 origin, Vec3 direction, float maxDistance, std::vector<RayHit>& out,
               LayerMask mask, bool triggers);
// Fills `out` (when given) with each overlapping collider once; returns how many were found.
int OverlapSphere(WorldState& w, Vec3 center, float radius, std::vector<ColliderId>* out, LayerMask mask,
                  bool triggers);

}  // namespace engine::detail
