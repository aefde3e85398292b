/*
 * Breaks a prop into loose pieces when a tagged character touches it hard enough. A contact that
 * passes the tests in OnContactBegin runs Disassemble, which silences the parent and lets
 * TakePieces turn its visible leaves into bodies, and Explode then pushes the bodies gathered in
 * _debris. Disassemble has to come before Explode, because the list is empty until then.
 */
#include "world/obstacles/destroyable_obstacle.hpp"

#include "platform/physics/collider.hpp"
#include "platform/physics/contact.hpp"
#include "platform/physics/physics_body.hpp"
#include "platform/render/particle_system.hpp"
#include "platform/render/renderer.hpp"
#include "platform/scene/scene_object.hpp"
#include "services/core/core_controller.hpp"
#include "world/obstacles/rigid_body_ex.hpp"
#include "world/obstacles/rigid_body_utils.hpp"
#include "world/obstacles/settling_piece.hpp"

namespace {
// Ray casts skip this layer, so loose pieces never block a character's line of fire.
constexpr int kRaySkippedLayer = 2;
}  // namespace

void DestroyableObstacle::Reflect(engine::TypeBuilder<DestroyableObstacle>& t) {
    t.Field("destroyThreshold", &DestroyableObstacle::destroyThreshold)
        .Field("gameOverOnHit", &DestroyableObstacle::gameOverOnHit)
        .Field("gameOverThreshold", &DestroyableObstacle::gameOverThreshold)
        .Field("DestroyOnHit", &DestroyableObstacle::DestroyOnHit)
        .Field("ApplyImpulse", &DestroyableObstacle::ApplyImpulse)
        .Field("ExtraImpulse", &DestroyableObstacle::ExtraImpulse)
        .Field("AutoMass", &DestroyableObstacle::AutoMass)
        .Field("VolumeToMassMul", &DestroyableObstacle::VolumeToMassMul)
        .Operation("Disassemble", &DestroyableObstacle::Disassemble);
}

void DestroyableObstacle::OnFirstFrame() {
    auto* body = GetBehaviour<engine::PhysicsBody>();
    if (!body) return;
    if (AutoMass) RigidBodyEx::ApplyMassFromSize(*body, Obj(), VolumeToMassMul);
    body->Sleep();
}

void DestroyableObstacle::OnContactBegin(const engine::Contact& collision) {
    if (destroyed) return;
    if (!collision.other || !collision.other->HasTag("Player")) return;
    const float strength = collision.impulse.Length();
    // A strength equal to the threshold passes: with 5, an impulse of 4.9 is ignored and 5 breaks
    // the prop. With 0, a touch without impulse is enough.
    if (strength < destroyThreshold) return;
    if (!DestroyOnHit) return;
    // Kept apart from _gotHit: calling the Disassemble operation directly takes the prop apart but
    // leaves this false and gives no push or pulse.
    destroyed = true;
    Disassemble();
    if (ApplyImpulse) Explode(-collision.impulse.Normalized(), strength);
}

void DestroyableObstacle::Disassemble() {
    if (_gotHit) return;
    _gotHit = true;

    std::vector<engine::Collider*> own;
    Obj().GetBehaviours(own);
    // The whole shape goes before the pieces become bodies, as they lie inside it and would
    // otherwise start out overlapping it. Only colliders on this object are meant here; TakePieces
    // enables those of the pieces.
    for (engine::Collider* c : own) c->SetEnabled(false);

    // A moving parent would carry its pieces' bodies with it (and could drag them through the floor), so
    // the emptied parent stops being simulated.
    if (auto* body = GetBehaviour<engine::PhysicsBody>()) body->SetKinematic(true);

    std::vector<engine::ParticleSystem*> particles;
    Obj().FindAllBelow(particles, true);
    for (engine::ParticleSystem* p : particles) p->EmissionEnabled = false;

    _debris.clear();
    TakePieces(Obj());
}

void DestroyableObstacle::TakePieces(engine::SceneObject& parent) {
    // Pieces stay children of the prop, so the child count holds still while the loop adds
    // behaviours to them.
    for (size_t i = 0; i < parent.ChildCount(); ++i) {
        engine::SceneObject& child = *parent.Child(i);
        // An inactive child is skipped with everything below it.
        if (!child.ActiveFlag()) continue;
        // A child with children counts as a group: only its leaves become pieces, even if the
        // group has a renderer itself.
        if (child.ChildCount() > 0) {
            TakePieces(child);
            continue;
        }
        if (!child.GetBehaviour<engine::Renderer>()) continue;
        child.SetLayer(kRaySkippedLayer);
        auto* body = child.AddBehaviour<engine::PhysicsBody>();
        body->SetDrag(0.0f);
        // The mass a piece keeps when AutoMass is off or its bounds measure no volume.
        body->SetMass(1.0f);
        if (AutoMass) RigidBodyEx::ApplyMassFromSize(*body, child, VolumeToMassMul);
        // An authored collider is reused, switched on in case it was off while the prop was whole.
        // Otherwise the piece gets a hull from its mesh's box.
        if (auto* collider = child.GetBehaviour<engine::Collider>()) {
            collider->SetEnabled(true);
        } else {
            RigidBodyUtils::AddConvexCollider(child);
        }
        // Watches for the body to fall asleep, then moves the piece from the ray-skipped layer to
        // the settled one.
        child.AddBehaviour<SettlingPiece>();
        _debris.emplace_back(body);
    }
}

void DestroyableObstacle::Explode(engine::Vec3 /*dir*/, float /*force*/) {
    for (const engine::Ref<engine::PhysicsBody>& body : _debris) {
        // The same impulse goes to each piece, so lighter ones leave faster. The test passes over
        // pieces whose body is gone.
        if (body) body->AddForce(ExtraImpulse, engine::ForceKind::Impulse);
    }
    CoreController::Vibrate(engine::HapticKind::HeavyImpact);
}
