#include "world/effects/rotate.hpp"

#include "platform/scene/scene_object.hpp"
#include "platform/scene/time.hpp"

void Rotate::Update() {
    Obj().Rotate(Speed * engine::Time::deltaTime());
}
