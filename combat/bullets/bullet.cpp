#include "combat/bullets/bullet.hpp"

#include "combat/guns/gun.hpp"
#include "combat/player.hpp"
#include "core/game_controller.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/physics/contact.hpp"
#include "platform/physics/physics_body.hpp"
#include "platform/render/mesh_renderer.hpp"
#include "platform/render/trail_renderer.hpp"
#include "platform/scene/engine.hpp"
#include "platform/scene/time.hpp"
#include "util/ease.hpp"

void Bullet::Reflect(engine::TypeBuilder<Bullet>& t) {
    t.Field("Damage", &Bullet::Damage)
        .Field("Lifetime", &Bullet::Lifetime)
        .Field("Trail", &Bullet::Trail)
        .Field("HitSfx", &Bullet::HitSfx);
}

namespace {
Player* Shooter(const Bullet& b) {
    Gun* gun = b.OwnerGun.Get();
    return gun ? gun->OwnerPlayer.Get() : nullptr;
}
}  // namespace

bool Bullet::ResetForReuse() {
    OwnerGun = nullptr;
    IsStun = false;
    IsCritical = false;
    StunDuration = 0.0f;
    body = nullptr;
    speed = 0.0f;
    trail = nullptr;
    timeLeft = 0.0f;
    dir = engine::Vec3{};
    audioSource = nullptr;
    extraVel = kStartSpeedFactor;
    hitSfxIndex = 0;
    firstFrameDone = false;
    waitingOut = false;
    return true;
}

void Bullet::Fly(float newSpeed) {
    speed = newSpeed;
    Player* shooter = Shooter(*this);
    if (shooter && shooter->UserControlled()) speed *= GameController::Instance().UserPlayerBulletSpeedMul;
}

void Bullet::UpdateDamage(float damage) {
    Damage = damage;
    if (Damage <= 0.0f) deactivate();
}

void Bullet::OnCreate() {
    // The outline goes off when the bullet is spent, in the thick of a fight: its material is copied
    // now, while the gun readies its bullets, rather than then.
    if (engine::MeshRenderer* mesh = Obj().FindBelow<engine::MeshRenderer>()) mesh->ReadyOwnMaterial();
}

void Bullet::OnFirstFrame() {
    audioSource = GetBehaviour<engine::AudioSource>();
    body = GetBehaviour<engine::PhysicsBody>();
    trail = Obj().FindBelow<engine::TrailRenderer>();
    timeLeft = Lifetime;
    dir = Obj().Forward();
    firstFrameDone = true;
    if (Damage <= 0.0f) WaitOutLife();  // spent before its first frame
}

void Bullet::WaitOutLife() {
    if (waitingOut) return;
    waitingOut = true;
    engine::Engine::Current().WaitOut(*this, timeLeft);
}

void Bullet::OnPhysicsStep() {
    if (Damage <= 0.0f || timeLeft <= 0.0f) return;
    if (engine::PhysicsBody* b = body.Get()) b->SetVelocity(dir * (speed * extraVel));
    const float c = EaseTween::Ease::Cubic::Out(engine::Time::PhysicsStep());
    extraVel += (kEndSpeedFactor - extraVel) * c;
}

void Bullet::OnFrame() {
    timeLeft -= engine::Time::FrameStep();
    if (timeLeft <= 0.0f) {
        WaitOutLife();  // gone at the end of this frame, in turn with the spent ones whose time ran out
        return;
    }
    if (Damage <= 0.0f) return;
    engine::PhysicsBody* b = body.Get();
    if (!b) return;
    const engine::Vec3 v = b->Velocity();
    const float speed = v.Length();
    if (speed <= 0.001f) return;
    // The bullet faces its flight. A straight shot already does: writing the same facing again every
    // frame would have the physics place its body again every frame.
    if (engine::Vec3::Dot(v / speed, Obj().Forward()) < kFacingKeptDot)
        Obj().SetRotation(engine::Quat::FacingRotation(v));
}

void Bullet::OnContactBegin(const engine::Contact& collision) {
    engine::SceneObject* struck = collision.other;
    if (!struck) return;
    Player* shooter = Shooter(*this);
    Player* victim = struck->FindAbove<Player>();
    if (victim && victim != shooter && Damage > 0.0f && shooter && !shooter->IsDead) {
        victim->Hit(Damage, OwnerGun.Get(), this, collision.relativeVelocity.Normalized());
        shooter->DamageDelivered(victim);
        deactivate();
    }
    if (!shooter || struck != &shooter->Obj()) deactivate();
    if (struck->Layer() == kPushLayer && collision.body)
        collision.body->AddForce(collision.impulse * -kPushImpulseMul, engine::ForceKind::Impulse);
}

void Bullet::deactivate() {
    PlaySfx();
    Damage = 0.0f;
    if (firstFrameDone) WaitOutLife();
    SetLayer(kSpentLayer, Obj());
    if (engine::SceneObject* t = Trail.Get()) t->SetActive(false);
    if (engine::MeshRenderer* mesh = Obj().FindBelow<engine::MeshRenderer>())
        mesh->GetMaterial().SetFloat("_OutlinePower", 0.0f);
}

void Bullet::PlaySfx() {
    Player* shooter = Shooter(*this);
    if (!shooter || !shooter->UserControlled() || !HitSfx) return;
    // A bullet spent on creation sounds before its first frame has found the source.
    if (audioSource.IsEmpty()) audioSource = GetBehaviour<engine::AudioSource>();
    engine::AudioSource* source = audioSource.Get();
    if (!source || !source->IsLive() || !source->Clip) return;
    source->PlayOnce(HitSfx);
    ++hitSfxIndex;
}

void Bullet::SetLayer(int newLayer, engine::SceneObject& trans) {
    trans.SetLayer(newLayer);
    for (size_t i = 0; i < trans.ChildCount(); ++i) SetLayer(newLayer, *trans.Child(i));
}
