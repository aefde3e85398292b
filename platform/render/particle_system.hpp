#pragma once
// A CPU particle system: particles are emitted at a steady rate and in timed bursts while playing (and
// while emission is switched on), fly from the object in a cone around its up axis, fall under gravity,
// and grow and fade over their lifetime. Simulated every frame in game time (so slow motion slows them),
// drawn as camera-facing quads. The system has its own random stream, seeded per system, so effects never
// disturb the game's shared random sequence.
#include <cstdint>
#include <vector>

#include "platform/reflect/animation_curve.hpp"
#include "platform/render/renderer.hpp"

namespace engine {

struct ParticleBurst {
    static constexpr std::string_view kRecordName = "ParticleBurst";
    float time = 0.0f;  // seconds into the cycle
    int32_t count = 10;
    static void Reflect(RecordBuilder<ParticleBurst>& r) {
        r.Field("time", &ParticleBurst::time).Field("count", &ParticleBurst::count);
    }
};

class ParticleSystem : public Renderer {
    ARENA_BEHAVIOUR(ParticleSystem, Renderer)
public:
    static void Reflect(TypeBuilder<ParticleSystem>& t);

    float Duration = 1.0f;
    bool Looping = true;
    bool PlayOnCreate = true;
    float StartLifetime = 1.0f;
    float StartSpeed = 5.0f;
    float StartSize = 0.2f;
    Color StartColor = Color::White();
    Color EndColor = Color::White();  // colour over lifetime ends here (alpha included)
    AnimationCurve SizeOverLifetime;  // multiplier; empty means 1
    float GravityModifier = 0.0f;
    float EmissionRate = 10.0f;  // per second
    std::vector<ParticleBurst> Bursts;
    bool EmissionEnabled = true;
    float ConeAngle = 25.0f;  // degrees from the object's up; 180 throws all round
    int32_t MaxParticles = 200;
    int32_t Seed = 1;

    void Play();
    // Stops emitting; live particles finish their lives unless `clear`.
    void Stop(bool clear = false);
    void Clear() { particles_.clear(); }
    void Emit(int count);
    bool IsPlaying() const { return playing_; }
    bool IsAlive() const { return playing_ || !particles_.empty(); }
    size_t ParticleCount() const { return particles_.size(); }
    // Advances by `dt` seconds (OnFrame does this with the frame's game time).
    void Simulate(float dt);

    void OnCreate() override;
    void OnFrame() override;
    void Collect(DrawList& list, const RenderView& view) override;

private:
    struct Particle {
        Vec3 position;
        Vec3 velocity;
        float age;
        float lifetime;
    };
    float NextRandom();  // [0, 1)
    void Spawn();

    std::vector<Particle> particles_;
    bool playing_ = false;
    float cycleTime_ = 0.0f;
    float emitDebt_ = 0.0f;
    size_t nextBurst_ = 0;
    uint64_t rng_ = 0;
};

}  // namespace engine
