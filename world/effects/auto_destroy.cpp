/*
 * Counts Delay down by the frame step and destroys the object once nothing is left.
 */
#include "world/effects/auto_destroy.hpp"

#include "platform/scene/scene_object.hpp"
#include "platform/scene/time.hpp"
#include "util/scene_object_ex.hpp"

void AutoDestroy::OnFirstFrame() {
    left = Delay;
}

void AutoDestroy::OnFrame() {
    // Destruction may be deferred, so later frames must not request it again.
    if (left <= 0.0f && !Obj().IsBeingDestroyed()) SceneObjectEx::Destroy(Obj());
    left -= engine::Time::FrameStep();
}
