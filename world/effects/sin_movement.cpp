/*
 * Sets the height from game time about the recorded start and adds a small turn to the local
 * rotation each frame.
 */
#include "world/effects/sin_movement.hpp"

#include <cmath>

#include "platform/math/quat.hpp"
#include "platform/scene/scene_object.hpp"
#include "platform/scene/time.hpp"

void SinMovement::Reflect(engine::TypeBuilder<SinMovement>& t) {
    t.Field("Frequency", &SinMovement::Frequency)
        .Field("Amplitude", &SinMovement::Amplitude)
        .Field("RotationSpeed", &SinMovement::RotationSpeed);
}

void SinMovement::OnFirstFrame() {
    startY = Obj().Position().y;
}

void SinMovement::OnFrame() {
    engine::Vec3 p = Obj().Position();
    // Worked from startY, so the bob cannot drift: an Amplitude of 0.3 stays within 0.3 of it. x
    // and z are written back as read.
    p.y = startY + std::sin(engine::Time::GameTime() * Frequency) * Amplitude;
    Obj().SetPosition(p);
    // A zero vector has no direction to normalize, so it means no turn.
    if (RotationSpeed.SqrLength() > 0.0f) {
        const engine::Quat turn =
            engine::Quat::AngleAxis(engine::Time::FrameStep(), RotationSpeed.Normalized());
        Obj().SetLocalRotation(Obj().LocalRotation() * turn);
    }
}
