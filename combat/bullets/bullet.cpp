#include "combat/bullets/bullet.hpp"

#include "combat/guns/gun.hpp"
#include "combat/player.hpp"
#include "core/game_controller.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/physics/collision.hpp"
#include "platform/physics/rigidbody.hpp"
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

void Bullet::Start() {
    audioSource = GetComponent<engine::AudioSource>();
    body = GetComponent<engine::Rigidbody>();
    trail = Obj().GetComponentInChildren<engine::TrailRenderer>();
    timeLeft = Lifetime;
    dir = Obj().Forward();
}

void Bullet::FixedUpdate() {
    if (Damage <= 0.0f || timeLeft <= 0.0f) return;
    if (engine::Rigidbody* b = body.Get()) b->SetVelocity(dir * (speed * extraVel));
    const float c = EaseTween::Ease::Cubic::Out(engine::Time::fixedDeltaTime());
    extraVel += (kEndSpeedFactor - extraVel) * c;
}

void Bullet::Update() {
    timeLeft -= engine::Time::deltaTime();
    if (timeLeft <= 0.0f) {
        engine::Destroy(&Obj());
        return;
    }
    engine::Rigidbody* b = body.Get();
    if (!b || Damage <= 0.0f) return;
    const engine::Vec3 v = b->Velocity();
    if (v.Length() > 0.001f) Obj().SetRotation(engine::Quat::LookRotation(v));
}

void Bullet::OnCollisionEnter(const engine::Collision& collision) {
    engine::SceneObject* struck = collision.gameObject;
    if (!struck) return;
    Player* shooter = Shooter(*this);
    Player* victim = struck->GetComponentInParent<Player>();
    if (victim && victim != shooter && Damage > 0.0f && shooter && !shooter->IsDead) {
        victim->Hit(Damage, OwnerGun.Get(), this, collision.relativeVelocity.Normalized());
        shooter->DamageDelivered(victim);
        deactivate();
    }
    if (!shooter || struck != &shooter->Obj()) deactivate();
    if (struck->Layer() == kPushLayer && collision.rigidbody)
        collision.rigidbody->AddForce(collision.impulse * -kPushImpulseMul, engine::ForceMode::Impulse);
}

void Bullet::deactivate() {
    PlaySfx();
    Damage = 0.0f;
    SetLayer(kSpentLayer, Obj());
    if (engine::SceneObject* t = Trail.Get()) t->SetActive(false);
    if (engine::MeshRenderer* mesh = Obj().GetComponentInChildren<engine::MeshRenderer>())
        mesh->GetMaterial().SetFloat("_OutlinePower", 0.0f);
}

void Bullet::PlaySfx() {
    Player* shooter = Shooter(*this);
    if (!shooter || !shooter->UserControlled() || !HitSfx) return;
    // A bullet spent on creation sounds before its first frame has found the source.
    if (audioSource.IsEmpty()) audioSource = GetComponent<engine::AudioSource>();
    engine::AudioSource* source = audioSource.Get();
    if (!source || !source->IsActiveAndEnabled() || !source->Clip) return;
    source->PlayOneShot(HitSfx);
    ++hitSfxIndex;
}

void Bullet::SetLayer(int newLayer, engine::SceneObject& trans) {
    trans.SetLayer(newLayer);
    for (size_t i = 0; i < trans.ChildCount(); ++i) SetLayer(newLayer, *trans.Child(i));
}
