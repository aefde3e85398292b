/*
 * Builds a ring of template copies on the first frame and turns the object on each later one. The
 * copies are made under this object, so turning it carries the whole ring.
 */
#include "world/effects/object_controller.hpp"

#include <cmath>

#include "platform/core/random.hpp"
#include "platform/scene/engine.hpp"
#include "platform/scene/scene_object.hpp"
#include "platform/scene/time.hpp"

void ObjectController::Reflect(engine::TypeBuilder<ObjectController>& t) {
    t.Field("Radius", &ObjectController::Radius)
        .Field("RingItemTemplate", &ObjectController::RingItemTemplate)
        .Field("Num", &ObjectController::Num)
        .Field("Speed", &ObjectController::Speed)
        .Field("SinMovement", &ObjectController::SinMovement);
}

void ObjectController::OnFirstFrame() {
    // Num must be at least 1 before it divides 360 below.
    if (Num < 1 || !RingItemTemplate) return;
    // Whole degrees: 8 copies stand 45 apart.
    const int step = 360 / Num;
    const engine::Vec3 centre = Obj().Position();
    for (int i = 0; i < Num; ++i) {
        engine::SceneObject* copy = engine::MakeCopy(*RingItemTemplate.Get(), &Obj());
        copy->SetPosition(centre + engine::Vec3{Radius, 0, 0});
        // Each copy starts at Radius along x and is swung about the centre; with 8 copies, number
        // 2 ends at 90 degrees. The random turn after it changes only the heading.
        copy->RotateAround(centre, engine::Vec3::Up(), static_cast<float>(i * step));
        copy->Rotate({0, static_cast<float>(engine::Random::Range(0, 360)), 0});
    }
}

void ObjectController::OnFrame() {
    const float dt = engine::Time::FrameStep();
    const float degrees = SinMovement ? std::sin(Speed * dt) : Speed * dt;
    Obj().Rotate({0, degrees, 0});
}
