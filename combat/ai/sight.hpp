#pragma once
// The one sight test the bots' tasks share: a straight line between two standing characters' eyes.
#include "platform/math/vec3.hpp"
#include "platform/reflect/layer_mask.hpp"

// True when no collider on `blockers` lies on the line from `from` to `to`, both raised by `eyeHeight`.
bool ClearSight(engine::Vec3 from, engine::Vec3 to, float eyeHeight, engine::LayerMask blockers);
