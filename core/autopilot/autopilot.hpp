#pragma once
// Plays the game the way a person with one finger does, for the headless runs, the balance table and the
// screenshot of a fight. Once a frame (at the input step, acting on what the last frame left on screen) it
// looks at what is shown and puts the engine's primary pointer down, moves it or lifts it:
//   - the start screen: a tap on its button once the level is ready;
//   - a match: a finger held on the on-screen joystick, tilted where FightSteering points (after the
//     tokens on the ground in a timed token level; back to the hunt after each respawn in a ladder);
//   - the completed screen: a tap on "next" (or, now and then, on the five-fold claim);
//   - the failed screen: a tap on "restart" (or, now and then and at most once a match, on "revive");
//   - the unlock screen over a start screen: a tap on its "next" once it shows.
// By default it knows where every opponent is; the human setting limits it to what the screen shows.
// It never writes a character's fields; its taps reach the buttons through the interface's own pointer
// events, and a button hidden under something else is not pressed. Every choice comes from its seed.
//
// An engine module: add it to a running engine (it adds itself) and keep it alive while the engine runs.
#include <cstdint>
#include <vector>

#include "core/autopilot/fight_steering.hpp"
#include "core/autopilot/pilot_eyes.hpp"
#include "platform/core/object.hpp"
#include "platform/math/vec2.hpp"
#include "platform/scene/engine_module.hpp"

namespace engine {
class Engine;
class InputModule;
class PointerRouter;
}  // namespace engine

class BaseGameMode;
class ButtonCalls;
class GameController;

class Autopilot final : public engine::EngineModule {
public:
    struct Settings {
        std::uint64_t seed = 1;
        // Chances of the rarer choices on the result screens.
        float claimChance = 0.25f;
        float reviveChance = 0.35f;
        int maxRevivesPerMatch = 1;
        // Sees only what the screen shows, a quarter second late (PilotEyes), instead of every opponent.
        bool human = false;
    };
    // The buttons of the flow, told apart by the call they are wired to.
    enum class Button { Begin, Next, Claim, Revive, Restart, UnlockNext };

    Autopilot(engine::Engine& engine, Settings settings);
    ~Autopilot() override;
    Autopilot(const Autopilot&) = delete;
    Autopilot& operator=(const Autopilot&) = delete;

    void OnInput() override;

    int Taps() const { return taps_; }

private:
    struct Tap {
        Button button;
        int releaseAtFrame = 0;
        engine::Vec2 at;
    };
    struct Known {
        engine::Ref<ButtonCalls> calls;
        Button button;
    };

    void FindButtons();
    // The button's centre in screen pixels when it is shown and nothing covers it there.
    bool Pressable(Button button, engine::Vec2& at);
    bool TapIfShown(Button button);
    // Holds and tilts the joystick during a match; false when there is nothing to steer.
    bool Steer(GameController& game, BaseGameMode* mode);
    void Lift();
    float NextRandom();

    engine::Engine& engine_;
    engine::InputModule& input_;
    Settings settings_;
    FightSteering steering_;
    PilotEyes eyes_;
    std::vector<Known> buttons_;
    std::vector<FightSteering::Opponent> opponents_;
    std::vector<engine::Vec3> healthPacks_;
    std::vector<engine::Vec3> tokens_;

    std::uint64_t state_;
    bool fingerDown_ = false;
    bool tapping_ = false;
    Tap tap_{};
    int taps_ = 0;
    // The frame a result screen was first seen, and what was chosen on it.
    int resultSeenAt_ = -1;
    bool resultChosen_ = false;
    int revivesThisMatch_ = 0;
    int readySeenAt_ = -1;
    int unlockSeenAt_ = -1;
    engine::Vec3 walk_;
    int nextPlanFrame_ = 0;
};
