/*
 * Simulates particles on the CPU and emits them by rate and by timed bursts, then draws each as a
 * quad facing the camera. OnFrame feeds frame time to Simulate, which moves and retires live
 * particles before emitting new ones through Emit and Spawn. Play restarts the cycle and the
 * random stream only from a stopped state. Particles live in world space, so moving the object
 * later does not carry them along.
 */
#include "platform/render/particle_system.hpp"

#include <algorithm>
#include <cmath>

#include "platform/scene/scene_object.hpp"
#include "platform/scene/time.hpp"

namespace engine {

void ParticleSystem::Reflect(TypeBuilder<ParticleSystem>& t) {
    t.Field("Duration", &ParticleSystem::Duration)
        .Field("Looping", &ParticleSystem::Looping)
        .Field("PlayOnCreate", &ParticleSystem::PlayOnCreate)
        .Field("StartLifetime", &ParticleSystem::StartLifetime)
        .Field("StartSpeed", &ParticleSystem::StartSpeed)
        .Field("StartSize", &ParticleSystem::StartSize)
        .Field("StartColor", &ParticleSystem::StartColor)
        .Field("EndColor", &ParticleSystem::EndColor)
        .Field("SizeOverLifetime", &ParticleSystem::SizeOverLifetime)
        .Field("GravityModifier", &ParticleSystem::GravityModifier)
        .Field("EmissionRate", &ParticleSystem::EmissionRate)
        .Field("Bursts", &ParticleSystem::Bursts)
        .Field("EmissionEnabled", &ParticleSystem::EmissionEnabled)
        .Field("ConeAngle", &ParticleSystem::ConeAngle)
        .Field("MaxParticles", &ParticleSystem::MaxParticles)
        .Field("Seed", &ParticleSystem::Seed);
}

void ParticleSystem::OnCreate() {
    // A negative limit counts as zero; cast straight to size_t it would become a huge reservation.
    particles_.reserve(size_t(std::max(0, MaxParticles)));
    if (PlayOnCreate) Play();
}

void ParticleSystem::Play() {
    if (!playing_) {
        cycleTime_ = 0.0f;
        emitDebt_ = 0.0f;
        nextBurst_ = 0;
        // Reseeding makes each start from a stopped state repeat the same random sequence for a
        // given Seed. Going through uint32_t avoids sign extension of a negative seed.
        rng_ = uint64_t(uint32_t(Seed)) * 0x9E3779B97F4A7C15ull + 1;
    }
    playing_ = true;
    // Bursts at time 0 go off at once.
    Simulate(0.0f);
}

void ParticleSystem::Stop(bool clear) {
    playing_ = false;
    if (clear) particles_.clear();
}

float ParticleSystem::NextRandom() {
    // PCG-style step: a 64-bit LCG with an xorshift output.
    rng_ = rng_ * 6364136223846793005ull + 1442695040888963407ull;
    uint32_t x = uint32_t(((rng_ >> 18) ^ rng_) >> 27);
    uint32_t rot = uint32_t(rng_ >> 59);
    // The mask turns a shift by 32, undefined when rot is 0, into a shift by 0.
    x = (x >> rot) | (x << ((32 - rot) & 31));
    // Keeping 24 bits lets the float hold the value exactly, so the largest result is 16777215 /
    // 16777216 and never rounds up to 1.
    return float(x >> 8) / float(1u << 24);
}

void ParticleSystem::Spawn() {
    if (particles_.size() >= size_t(std::max(0, MaxParticles))) return;
    // A direction inside the cone about the object's up axis, uniform over the cap's area.
    float cosMax = std::cos(std::clamp(ConeAngle, 0.0f, 180.0f) * kDeg2Rad);
    // Equal steps in cosine cover equal areas of a sphere, so the cosine is drawn evenly, not the
    // angle. With ConeAngle 90, cosMax is about 0 and a draw of 0.5 gives cosT 0.5, which is 60
    // degrees off the axis.
    float cosT = 1.0f - NextRandom() * (1.0f - cosMax);
    float sinT = std::sqrt(std::max(0.0f, 1.0f - cosT * cosT));
    float phi = NextRandom() * 2.0f * kPi;
    Vec3 local{sinT * std::cos(phi), cosT, sinT * std::sin(phi)};
    Vec3 dir = Obj().Rotation() * local;
    // The lifetime floor keeps the age / lifetime division in Collect defined.
    particles_.push_back({Obj().Position(), dir * StartSpeed, 0.0f, std::max(1e-3f, StartLifetime)});
}

void ParticleSystem::Emit(int count) {
    for (int i = 0; i < count; ++i) Spawn();
}

void ParticleSystem::Simulate(float dt) {
    Vec3 gravity = Vec3{0, -9.81f, 0} * GravityModifier;
    for (Particle& p : particles_) {
        p.age += dt;
        // Velocity is updated before position, so this step's gravity already affects the move.
        p.velocity += gravity * dt;
        p.position += p.velocity * dt;
    }
    // Dead particles go before emission, which frees their places under MaxParticles. A stopped
    // system still gets this far, so its particles finish their lives.
    particles_.erase(std::remove_if(particles_.begin(), particles_.end(),
                                    [](const Particle& p) { return p.age >= p.lifetime; }),
                     particles_.end());
    if (!playing_) return;

    cycleTime_ += dt;
    if (EmissionEnabled) {
        // Bursts must be sorted by time, as the loop stops at the first one not yet due. It runs
        // before the cycle wraps, so a burst timed exactly at Duration still goes off.
        for (; nextBurst_ < Bursts.size() && Bursts[nextBurst_].time <= cycleTime_; ++nextBurst_)
            Emit(Bursts[nextBurst_].count);
        // The fraction carries over: at rate 10 and dt 0.25 the debt is 2.5, so 2 are emitted and
        // 0.5 stays; the next step reaches 3 and emits 3.
        emitDebt_ += EmissionRate * dt;
        int whole = int(emitDebt_);
        emitDebt_ -= float(whole);
        Emit(whole);
    }
    if (cycleTime_ >= Duration) {
        if (Looping) {
            // The overshoot is kept, so 1.25 in a cycle of 1 continues at 0.25. The floor avoids
            // fmod by zero, which gives NaN.
            cycleTime_ = std::fmod(cycleTime_, std::max(Duration, 1e-3f));
            nextBurst_ = 0;
        } else {
            playing_ = false;
        }
    }
}

void ParticleSystem::OnFrame() {
    Simulate(engine::Time::FrameStep());
}

void ParticleSystem::Collect(DrawList& list, const RenderView& view) {
    if (particles_.empty()) return;
    const Material& material = DrawMaterial(*view.defaults->particle);
    // Taken before any quad is pushed, so it marks where this system's indices begin.
    uint32_t firstIndex = list.DynamicIndexCount();
    Vec3 normal = -view.forward;
    for (const Particle& p : particles_) {
        // Stays below 1, because Simulate removes particles that have reached their lifetime.
        float t = p.age / p.lifetime;
        float size = StartSize * (SizeOverLifetime.keys.empty() ? 1.0f : SizeOverLifetime.Evaluate(t));
        Color c = Color::Lerp(StartColor, EndColor, t);
        Vec3 r = view.right * (size * 0.5f), u = view.up * (size * 0.5f);
        uint32_t first = list.BeginDynamic();
        list.PushVertex({p.position - r + u, normal, {0, 1}, c});
        list.PushVertex({p.position + r + u, normal, {1, 1}, c});
        list.PushVertex({p.position + r - u, normal, {1, 0}, c});
        list.PushVertex({p.position - r - u, normal, {0, 0}, c});
        list.PushQuadIndices(first);
    }
    list.EndDynamic(material, firstIndex, Obj().Position());
}

}  // namespace engine
