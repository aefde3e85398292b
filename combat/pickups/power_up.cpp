/*
 * Animates a pickup's visual relative to where it stood on its first frame. That frame records the
 * resting height and depth, which must be known before the per-frame step can use them. Each frame
 * then works out the height afresh from the game clock, adds turns to the current rotation and, if
 * asked, sets the scale by camera distance. Facing the camera waits for the after-frame step, so
 * it has the last word over the turns.
 */
#include "combat/pickups/power_up.hpp"

#include <cmath>

#include "platform/scene/engine.hpp"
#include "util/float_ex.hpp"

void PowerUp::Reflect(engine::TypeBuilder<PowerUp>& t) {
    t.Field("AlwaysFaceCamera", &PowerUp::AlwaysFaceCamera)
        .Field("frequency", &PowerUp::frequency)
        .Field("amplitude", &PowerUp::amplitude)
        .Field("rotationSpeed", &PowerUp::rotationSpeed)
        .Field("rotationSpeedX", &PowerUp::rotationSpeedX)
        .Field("rotationSpeedZ", &PowerUp::rotationSpeedZ)
        .Field("rotationOffsetToZ", &PowerUp::rotationOffsetToZ)
        .Field("amplitudeOffsetToZ", &PowerUp::amplitudeOffsetToZ)
        .Field("AutoScale", &PowerUp::AutoScale)
        .Field("MinDistance", &PowerUp::MinDistance)
        .Field("MaxDistance", &PowerUp::MaxDistance)
        .Field("MinScale", &PowerUp::MinScale)
        .Field("MaxScale", &PowerUp::MaxScale);
}

float PowerUp::ScaleForDistance(float distance) const {
    return FloatEx::Remap(distance, MinDistance, MaxDistance, MinScale, MaxScale, true);
}

void PowerUp::OnFirstFrame() {
    // The height is local because the bob is written to the local position; the depth is in world
    // space, so pickups under different parents still differ.
    _startY = Obj().LocalPosition().y;
    _startZ = Obj().Position().z;
    // Pickups in a row start at different turns, so they do not spin in step.
    Obj().Rotate(engine::Vec3{0.0f, _startZ * rotationOffsetToZ, 0.0f}, engine::Space::Self);
}

void PowerUp::OnFrame() {
    const float dt = engine::Time::FrameStep();
    engine::Vec3 local = Obj().LocalPosition();
    // Computed from the resting height, not added to the last one, so no drift builds up. With
    // depth 4 and amplitudeOffsetToZ 0.1 the wave runs 0.4 seconds ahead.
    local.y =
        _startY + std::sin(frequency * (engine::Time::GameTime() + _startZ * amplitudeOffsetToZ)) * amplitude;
    Obj().SetLocalPosition(local);
    // Speeds are degrees of turn scaled by the frame's time step; zero or a negative value leaves
    // that axis still.
    if (rotationSpeed > 0.0f) Obj().Rotate(engine::Vec3{0.0f, dt * rotationSpeed, 0.0f}, engine::Space::Self);
    if (rotationSpeedX > 0.0f)
        Obj().Rotate(engine::Vec3{dt * rotationSpeedX, 0.0f, 0.0f}, engine::Space::Self);
    if (rotationSpeedZ > 0.0f)
        Obj().Rotate(engine::Vec3{0.0f, 0.0f, dt * rotationSpeedZ}, engine::Space::Self);
    if (AutoScale) {
        if (engine::SceneObject* camera = MainView()) {
            const float s = ScaleForDistance(engine::Vec3::Distance(camera->Position(), Obj().Position()));
            Obj().SetLocalScale(engine::Vec3{s, s, s});
        }
    }
}

void PowerUp::OnAfterFrame() {
    if (!AlwaysFaceCamera) return;
    // Aims along the camera's own forward direction, not at its position, so the visual stays
    // parallel to the view plane even at the screen's edge.
    if (engine::SceneObject* camera = MainView())
        Obj().LookAt(Obj().Position() + camera->Forward(), camera->Up());
}

void PowerUp::OnDestroyed() {
    SetEnabled(false);
}

engine::SceneObject* PowerUp::MainView() {
    // The main camera is the first active object tagged as such; looked up again only once it is gone.
    if (!camera_) camera_ = engine::Engine::Current().FindTagged("MainView");
    return camera_.Get();
}
