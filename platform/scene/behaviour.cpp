/*
 * Keeps the enabled flag and forwards routine calls to the current engine's scheduler.
 */
#include "platform/scene/behaviour.hpp"

#include "platform/scene/engine.hpp"

namespace engine {

Behaviour::~Behaviour() = default;

void Behaviour::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // Detached behaviours and prototypes still store the flag; only the notification is skipped.
    if (object_ && !object_->IsPrototype() && Engine::HasCurrent()) Engine::Current().OnEnabledChanged(*this);
}

RoutineHandle Behaviour::StartRoutine(FrameRoutine routine) {
    return Engine::Current().Routines().Start(*this, std::move(routine));
}

void Behaviour::StopRoutine(RoutineHandle handle) {
    Engine::Current().Routines().Stop(handle);
}

void Behaviour::StopAllRoutines() {
    // Does nothing without a current engine; starting or stopping one needs it.
    if (Engine::HasCurrent()) Engine::Current().Routines().StopAll(*this);
}

}  // namespace engine
