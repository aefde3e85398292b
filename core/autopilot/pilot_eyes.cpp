/*
 * Delays and limits what the pilot learns about opponents. Look writes one Frame per call into the
 * ring frames_, and Known moves the frames that are old enough into memory_ through Absorb before
 * answering from it. A slot number stands for the same opponent in a frame and in memory_, so the
 * two arrays must keep one numbering.
 */
#include "core/autopilot/pilot_eyes.hpp"

#include <algorithm>

#include "combat/guns/gun.hpp"
#include "combat/player.hpp"
#include "core/base_game_mode.hpp"
#include "platform/render/camera.hpp"
#include "platform/scene/engine.hpp"
#include "ui/hud/edge_markers.hpp"

namespace {

// The ground under a screen pixel, at the height of the user's feet.
bool GroundUnder(const engine::Camera& camera, engine::Vec2 pixel, float height, engine::Vec3& out) {
    const engine::ScreenRay ray = camera.RayThroughScreenPoint(pixel);
    // A ray level with the ground or rising never meets it ahead, and the division below needs a y
    // clearly away from zero.
    if (ray.direction.y > -1e-4f) return false;
    // From a height of 10 with a direction y of -0.5, ground at 0 lies 20 along the ray.
    out = ray.GetPoint((height - ray.origin.y) / ray.direction.y);
    return true;
}

}  // namespace

void PilotEyes::Look(const BaseGameMode& mode, const Player& user, double time) {
    if (&mode != mode_) {
        mode_ = &mode;
        first_ = pending_ = 0;
        memory_ = {};
    }
    const engine::Camera* camera = engine::Camera::Main();
    if (!markers_) markers_ = engine::FindFirst<EdgeMarkers>();
    const EdgeMarkers* markers = markers_.Get();
    if (pending_ == kFramesKept) {  // never expected: drop the oldest rather than grow
        // A 65th waiting frame would land on the oldest one's slot, so that one goes into memory_
        // first, ahead of its reaction time.
        Absorb(frames_[first_]);
        first_ = (first_ + 1) % kFramesKept;
        --pending_;
    }
    Frame& f = frames_[(first_ + pending_) % kFramesKept];
    ++pending_;
    f.time = time;
    f.count = 0;
    // Markers go to the nearest off-screen opponents first, as many as there are markers.
    size_t markersLeft = markers ? markers->Markers.size() : 0;
    std::array<std::pair<float, size_t>, kMaxOpponents> offScreen{};
    size_t offCount = 0;
    for (const engine::Ref<Player>& ref : mode.Players()) {
        if (f.count == kMaxOpponents) break;
        const Player* p = ref.Get();
        if (p == &user) continue;
        // The slot is taken before the checks, so a dead or missing opponent doesn't shift the
        // numbers of those after it.
        Glimpse& g = f.opponents[f.count++];
        g = {};
        if (!p || p->IsDead || !p->Obj().ActiveInTree() || !camera) {
            // Without a camera nothing was learned, so Absorb keeps the old memory; Gone would
            // wipe it.
            g.sight = camera ? Sight::Gone : Sight::Unseen;
            continue;
        }
        const Gun* gun = p->ActiveGun.Get();
        g.gunRange = gun ? gun->ShootDistance : 0.0f;
        engine::Vec2 edge;
        const float markHeight = markers ? markers->MarkHeight : 1.2f;
        if (!EdgeMarkers::OffScreen(*p, markHeight, edge, markers ? markers->EdgeInset : 40.0f)) {
            g.sight = Sight::Visible;
            g.position = p->Obj().Position();
            continue;
        }
        // Sight stays Unseen here; only the nearest, picked after the loop, turn into Marked.
        if (markers && GroundUnder(*camera, edge, user.Obj().Position().y, g.position)) {
            offScreen[offCount++] = {(p->Obj().Position() - user.Obj().Position()).SqrLength(), f.count - 1};
        }
    }
    std::sort(offScreen.begin(), offScreen.begin() + static_cast<std::ptrdiff_t>(offCount));
    for (size_t i = 0; i < offCount && i < markersLeft; ++i)
        f.opponents[offScreen[i].second].sight = Sight::Marked;
}

void PilotEyes::Known(double time, std::vector<FightSteering::Opponent>& out) {
    // The small margin lets a frame exactly at the delay through despite rounding.
    while (pending_ > 0 && frames_[first_].time <= time - kReactionSeconds + 1e-9) {
        Absorb(frames_[first_]);
        first_ = (first_ + 1) % kFramesKept;
        --pending_;
    }
    out.clear();
    for (const Memory& m : memory_)
        if (m.known) out.push_back({m.position, m.gunRange});
}

void PilotEyes::Absorb(const Frame& f) {
    for (size_t i = 0; i < f.count; ++i) {
        const Glimpse& g = f.opponents[i];
        Memory& m = memory_[i];
        switch (g.sight) {
            case Sight::Visible:
                m = {true, true, g.position, g.gunRange};
                break;
            case Sight::Marked:
                // A marker says where to look, not where it stands: a place once seen is the better guess.
                if (!m.seen) m = {true, false, g.position, g.gunRange};
                break;
            case Sight::Gone:
                m = {};
                break;
            case Sight::Unseen:
                break;
        }
    }
}
