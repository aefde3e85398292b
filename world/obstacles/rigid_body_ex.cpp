/*
 * Derives a body's mass from the volume of its object's bounds, for this behaviour's own first
 * frame and for other code through the static helpers. DestroyableObstacle uses the same helper,
 * so whole props and their pieces are weighed by one rule.
 */
#include "world/obstacles/rigid_body_ex.hpp"

#include <string>

#include "platform/core/log.hpp"
#include "platform/physics/physics_body.hpp"
#include "platform/scene/scene_object.hpp"
#include "util/scene_object_ex.hpp"

void RigidBodyEx::Reflect(engine::TypeBuilder<RigidBodyEx>& t) {
    t.Field("AutoMass", &RigidBodyEx::AutoMass)
        .Field("VolumeToMassMul", &RigidBodyEx::VolumeToMassMul)
        .Field("AutoSleep", &RigidBodyEx::AutoSleep);
}

float RigidBodyEx::MassFromSize(const engine::SceneObject& obj, float mul) {
    const engine::Vec3 size = SceneObjectEx::GetBounds(obj).Size();
    // A 1 by 0.5 by 2 box with a multiplier of 14 weighs 14.
    return size.x * size.y * size.z * mul;
}

void RigidBodyEx::ApplyMassFromSize(engine::PhysicsBody& body, const engine::SceneObject& obj, float mul) {
    const float mass = MassFromSize(obj, mul);
    // Written as a negated test so that NaN is refused too; mass <= 0 would let it through.
    if (!(mass > 0.0f)) {
        engine::Log::Warning("'" + obj.Name() + "' measures no volume; its body keeps mass " +
                             std::to_string(body.mass));
        return;
    }
    body.SetMass(mass);
}

void RigidBodyEx::OnFirstFrame() {
    auto* body = GetBehaviour<engine::PhysicsBody>();
    if (!body) return;
    if (AutoMass) ApplyMassFromSize(*body, Obj(), VolumeToMassMul);
    if (AutoSleep) body->Sleep();
}
