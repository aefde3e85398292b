/*
 * Turns the object each frame by Speed scaled to the frame's length.
 */
#include "world/effects/rotate.hpp"

#include "platform/scene/scene_object.hpp"
#include "platform/scene/time.hpp"

void Rotate::OnFrame() {
    Obj().Rotate(Speed * engine::Time::FrameStep());
}
