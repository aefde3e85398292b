#pragma once
// The built-in tasks: movement of the navigation agent on the tree's object, picking a target from a
// list variable, and waiting. Each answers Failure when its object has no agent.
//
//   MoveToObject        target (object), arriveDistance = 0.5, repathDistance = 0.5, stopOnEnd = true
//                       Success once within arriveDistance of the target; Failure when it is gone.
//   MoveWithinDistance  target, minDistance = 2, maxDistance = 10, repathDistance = 0.5, stopOnEnd = true
//                       Success once the distance to the target lies in [min, max]; walks in or out to
//                       the middle of the range.
//   Flee                target, fleedDistance = 20, lookAheadDistance = 5, stopOnEnd = true
//                       Success once fleedDistance away; Failure when the target is gone or no way out.
//   Wander              minDistance = 2, maxDistance = 10, wanderRate = 60 (degrees), minPause = 0,
//                       maxPause = 0, tries = 5. Walks to random points ahead for ever (Running).
//   PickNearest         list (object list), result (object), maxDistance = 0 (any)
//                       Success with the nearest live, active object of the list that is not this one.
//   Wait                duration = 1, randomWait = false, randomMin = 1, randomMax = 1 (game seconds)
#include "platform/ai/bt_task_registry.hpp"

namespace engine {

void RegisterMovementTasks(TaskRegistry& registry);

}  // namespace engine
