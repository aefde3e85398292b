#pragma once
// What a person sees of the opponents, for the human-like pilot. Each frame it looks at the screen: an
// opponent drawn on it is seen where it stands; one marked at the screen's edge is known only by the
// marker, so until it has been seen it is guessed at the ground point under the marker; one that vanished
// (dead) is forgotten; the rest keep the last place they were seen. What it answers is what it saw
// kReactionSeconds earlier, as a person reacts a quarter of a second after the screen shows a change.
// Fixed settings, not tuning knobs.
#include <array>
#include <cstddef>
#include <vector>

#include "core/autopilot/fight_steering.hpp"
#include "platform/core/object.hpp"

class BaseGameMode;
class EdgeMarkers;
class Player;

class PilotEyes {
public:
    static constexpr double kReactionSeconds = 0.25;
    static constexpr size_t kMaxOpponents = 16;
    static constexpr size_t kFramesKept = 64;  // more than a quarter second of frames at any frame rate used

    // Looks at the main camera's picture at game time `time`. Opponents are numbered by their order in
    // the mode's combatants. A new mode starts from nothing.
    void Look(const BaseGameMode& mode, const Player& user, double time);
    // The opponents as known at `time` (seen kReactionSeconds ago, each at its last known place).
    void Known(double time, std::vector<FightSteering::Opponent>& out);

    // Whether opponent `index` has ever been seen or marked by the time the answers have reached (tests).
    bool EverKnown(size_t index) const { return index < kMaxOpponents && memory_[index].known; }

private:
    enum class Sight : unsigned char { Unseen, Visible, Marked, Gone };
    struct Glimpse {
        Sight sight = Sight::Unseen;
        engine::Vec3 position;
        float gunRange = 0.0f;
    };
    struct Frame {
        double time = 0.0;
        std::array<Glimpse, kMaxOpponents> opponents{};
        size_t count = 0;
    };
    struct Memory {
        bool known = false;
        bool seen = false;  // by sight, not only by a marker
        engine::Vec3 position;
        float gunRange = 0.0f;
    };

    void Absorb(const Frame& f);

    const BaseGameMode* mode_ = nullptr;
    engine::Ref<EdgeMarkers> markers_;
    std::array<Frame, kFramesKept> frames_{};
    size_t first_ = 0, pending_ = 0;
    std::array<Memory, kMaxOpponents> memory_{};
};
