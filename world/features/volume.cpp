/*
 * On the first frame, if Trigger is set, copies bounds into a new trigger box collider; later
 * SetBounds calls do not reach it.
 */
#include "world/features/volume.hpp"

#include "platform/physics/collider.hpp"
#include "platform/scene/scene_object.hpp"

void Volume::OnFirstFrame() {
    if (!Trigger) return;
    auto* box = Obj().AddBehaviour<engine::BoxCollider>();
    box->size = bounds.Size();
    box->center = bounds.center;
    box->SetTrigger(true);
}
