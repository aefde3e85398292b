#pragma once
// One bullet in flight: a rigid body driven straight along the facing it was fired with, at a speed factor
// that starts fast and settles slower. Its first contact with anything but its shooter spends it: an
// opponent takes the damage and the shooter is credited. A spent bullet is left to the physics on its own
// layer, silent and without trail or outline, until its lifetime runs out. It also shoves loose bodies on
// the crate layer.
#include "platform/audio/audio_clip.hpp"
#include "platform/math/math.hpp"
#include "platform/scene/behaviour.hpp"
#include "platform/scene/scene_object.hpp"

namespace engine {
class AudioSource;
class PhysicsBody;
class TrailRenderer;
}  // namespace engine

class Gun;

class Bullet : public engine::Behaviour {
    ARENA_BEHAVIOUR(Bullet, engine::Behaviour)
public:
    static void Reflect(engine::TypeBuilder<Bullet>& t);

    // Spent bullets move here so they stop meeting live characters.
    static constexpr int kSpentLayer = 16;
    // Loose bodies on this layer are shoved by every bullet contact, live or spent.
    static constexpr int kPushLayer = 17;
    static constexpr float kPushImpulseMul = 15.0f;
    // The speed factor eases from kStartSpeedFactor towards kEndSpeedFactor.
    static constexpr float kStartSpeedFactor = 1.3f;
    static constexpr float kEndSpeedFactor = 0.7f;
    // Within this of its flight (about 0.1°) a bullet's facing is left as it is.
    static constexpr float kFacingKeptDot = 1.0f - 1e-6f;

    float Damage = 1.0f;
    float Lifetime = 2.0f;
    engine::Ref<engine::SceneObject> Trail;
    engine::Ref<Gun> OwnerGun;
    bool IsStun = false;
    bool IsCritical = false;
    float StunDuration = 0.0f;
    engine::AssetRef<engine::AudioClip> HitSfx;

    void Fly(float speed);
    void UpdateDamage(float damage);
    void deactivate();
    void PlaySfx();
    static void SetLayer(int newLayer, engine::SceneObject& trans);

    float Speed() const { return speed; }
    float SpeedFactor() const { return extraVel; }
    engine::Vec3 Direction() const { return dir; }
    int32_t HitSfxCount() const { return hitSfxIndex; }

    void OnCreate() override;
    void OnFirstFrame() override;
    void OnPhysicsStep() override;
    void OnFrame() override;
    void OnContactBegin(const engine::Contact& collision) override;
    bool ResetForReuse() override;

private:
    // Spent, a bullet only waits out its life: the engine counts that down and its frame hooks stop.
    void WaitOutLife();

    engine::Ref<engine::PhysicsBody> body;
    float speed = 0.0f;
    engine::Ref<engine::TrailRenderer> trail;
    float timeLeft = 0.0f;
    engine::Vec3 dir;
    engine::Ref<engine::AudioSource> audioSource;
    float extraVel = kStartSpeedFactor;
    int32_t hitSfxIndex = 0;
    bool firstFrameDone = false;
    bool waitingOut = false;
};
