#pragma once
// Analytic two-bone inverse kinematics (shoulder, elbow, hand): turns the upper and lower bones so the
// end reaches the target as nearly as the bones' lengths allow, keeping the elbow bent in the plane it
// already bends in (or towards `hint` when the arm is straight).
#include "platform/math/vec3.hpp"

namespace engine {

class SceneObject;

void SolveTwoBone(SceneObject& upper, SceneObject& lower, const SceneObject& end, Vec3 target, Vec3 hint);

}  // namespace engine
