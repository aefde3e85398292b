/*
 * Copies Seconds into a private count on the first frame, lowers it each frame and queues the
 * object's destruction once it reaches zero or less.
 */
#include "platform/scene/destroy_after.hpp"

#include "platform/scene/engine.hpp"
#include "platform/scene/time.hpp"

namespace engine {

void DestroyAfter::Reflect(TypeBuilder<DestroyAfter>& t) {
    t.Field("Seconds", &DestroyAfter::Seconds);
}

void DestroyAfter::OnFirstFrame() {
    timeLeft_ = Seconds;
}

void DestroyAfter::OnFrame() {
    timeLeft_ -= Time::FrameStep();
    if (timeLeft_ <= 0.0f) Destroy(&Obj());
}

bool DestroyAfter::ResetForReuse() {
    timeLeft_ = 0.0f;
    return true;
}

}  // namespace engine
