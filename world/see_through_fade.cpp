/*
 * Fades whatever blocks the line from this object to the player, and restores it afterwards. Each
 * frame OnAfterFrame clears the blocking flags, walks the line obstacle by obstacle so that Block
 * can mark or add entries, then moves each entry's alpha towards its goal and writes it out
 * through Apply. The first count_ slots of faded_ are the live entries, and each holds the shader
 * and alpha needed to put its material back.
 */
#include "world/see_through_fade.hpp"

#include <algorithm>
#include <cmath>

#include "platform/physics/collider.hpp"
#include "platform/physics/physics.hpp"
#include "platform/render/material.hpp"
#include "platform/scene/engine.hpp"
#include "platform/scene/time.hpp"

namespace {
constexpr const char* kSeeThroughShader = "Transparent";
// A line can pass several obstacles; each is found by a fresh ray from just past the last one.
constexpr int kMaxObstaclesInLine = 6;
constexpr float kStepPast = 0.02f;

// How far along the ray (from `from`, unit `dir`) it leaves the box: where the next search starts, since a
// ray that begins inside a body does not always see its far side.
float ExitDistance(const engine::Bounds& box, engine::Vec3 from, engine::Vec3 dir) {
    const engine::Vec3 lo = box.Min(), hi = box.Max();
    float exit = 1e30f;
    const float o[3] = {from.x, from.y, from.z}, d[3] = {dir.x, dir.y, dir.z};
    const float l[3] = {lo.x, lo.y, lo.z}, h[3] = {hi.x, hi.y, hi.z};
    for (int a = 0; a < 3; ++a) {
        // A ray almost parallel to this axis never leaves through its faces, and dividing would
        // blow up.
        if (std::fabs(d[a]) < 1e-8f) continue;
        // The face the ray is heading for on this axis; the nearest of these is the way out. From
        // x = 0 along +x through a box spanning 2 to 3, the exit is 3 and the next search starts
        // at 3.02.
        const float t = ((d[a] > 0.0f ? h[a] : l[a]) - o[a]) / d[a];
        exit = std::min(exit, t);
    }
    // A box already behind gives a negative distance and counts as 0, so the caller still moves on
    // by kStepPast.
    return exit < 1e29f ? std::max(0.0f, exit) : 0.0f;
}
}  // namespace

void SeeThroughFade::Reflect(engine::TypeBuilder<SeeThroughFade>& t) {
    t.Field("ObstacleMask", &SeeThroughFade::ObstacleMask)
        .Field("FadedAlpha", &SeeThroughFade::FadedAlpha)
        .Field("FadeSeconds", &SeeThroughFade::FadeSeconds)
        .Field("TargetHeight", &SeeThroughFade::TargetHeight);
}

float SeeThroughFade::AlphaOf(const engine::Renderer& renderer) const {
    for (size_t i = 0; i < count_; ++i)
        if (faded_[i].renderer.Get() == &renderer) return faded_[i].alpha;
    return 1.0f;
}

void SeeThroughFade::OnAfterFrame() {
    for (size_t i = 0; i < count_; ++i) faded_[i].blocking = false;

    engine::SceneObject* target = target_.Get();
    // Searches by tag only when the remembered character is gone or inactive. If none is found,
    // nothing is marked below and faded obstacles return to solid.
    if (!target || !target->ActiveInTree()) {
        target = engine::Engine::Current().FindTagged("Player");
        target_ = target;
    }
    if (target) {
        engine::Vec3 from = Obj().Position();
        const engine::Vec3 to = target->Position() + engine::Vec3{0.0f, TargetHeight, 0.0f};
        for (int n = 0; n < kMaxObstaclesInLine; ++n) {
            const engine::Vec3 line = to - from;
            const float length = line.Length();
            if (length <= kStepPast) break;
            const engine::Vec3 dir = line / length;
            auto hit = engine::Physics::CastRay(from, dir, length, ObstacleMask);
            if (!hit || !hit->collider) break;
            engine::SceneObject& obstacle = hit->collider->Obj();
            // An obstacle without a renderer on the collider's own object is not faded, but it is
            // stepped past and uses up one of the tries.
            if (auto* r = obstacle.GetBehaviour<engine::Renderer>()) Block(*r);
            from = from + dir * (ExitDistance(hit->collider->WorldBounds(), from, dir) + kStepPast);
        }
    }

    // FadeSeconds covers the full range from 1 to 0. At 0.2 s and a 0.02 s frame the step is 0.1,
    // so reaching 0.3 takes about seven frames. Zero or less switches at once.
    const float step = FadeSeconds > 0.0f ? engine::Time::RealFrameStep() / FadeSeconds : 1.0f;
    for (size_t i = 0; i < count_;) {
        Faded& f = faded_[i];
        if (!f.renderer) {  // destroyed with its level
            // The last entry fills the gap, and i stays put so that the moved entry is handled
            // this frame too.
            faded_[i] = std::move(faded_[--count_]);
            continue;
        }
        f.alpha = f.blocking ? std::max(FadedAlpha, f.alpha - step) : std::min(1.0f, f.alpha + step);
        Apply(f);
        // Dropped only after Apply has run at full alpha, so the original shader and colour are
        // back before they are forgotten.
        if (!f.blocking && f.alpha >= 1.0f) {
            faded_[i] = std::move(faded_[--count_]);
            continue;
        }
        ++i;
    }
}

void SeeThroughFade::Block(engine::Renderer& renderer) {
    for (size_t i = 0; i < count_; ++i)
        if (faded_[i].renderer.Get() == &renderer) {
            // An obstacle still fading back turns round from its present alpha. Adding it afresh
            // would save the faded alpha and shader as the originals.
            faded_[i].blocking = true;
            return;
        }
    if (count_ == kMaxFaded) return;
    engine::Material& m = renderer.GetMaterial();
    Faded& f = faded_[count_++];
    f.renderer = &renderer;
    f.shader = m.shader;
    f.baseAlpha = m.color().a;
    f.alpha = 1.0f;
    f.blocking = true;
}

void SeeThroughFade::Apply(Faded& f) {
    engine::Material& m = f.renderer->GetMaterial();
    engine::Color c = m.color();
    if (f.alpha >= 1.0f) {
        m.shader = f.shader;
        c.a = f.baseAlpha;
    } else {
        m.shader = kSeeThroughShader;
        // Scales the material's own alpha: a base of 0.5 faded to 0.3 is drawn at 0.15.
        c.a = f.baseAlpha * f.alpha;
    }
    m.SetMainColor(c);
}
