#include "platform/scene/destroy_after.hpp"

#include "platform/scene/engine.hpp"
#include "platform/scene/time.hpp"

namespace engine {

void DestroyAfter::Reflect(TypeBuilder<DestroyAfter>& t) {
    t.Field("Seconds", &DestroyAfter::Seconds);
}

void DestroyAfter::Start() {
    timeLeft_ = Seconds;
}

void DestroyAfter::Update() {
    timeLeft_ -= Time::deltaTime();
    if (timeLeft_ <= 0.0f) Destroy(&Obj());
}

bool DestroyAfter::ResetForReuse() {
    timeLeft_ = 0.0f;
    return true;
}

}  // namespace engine
