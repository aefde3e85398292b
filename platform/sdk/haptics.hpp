#pragma once
// The haptics package: a pulse by kind. On desktop the only vibrating device is a game controller, so a
// pulse rumbles the first connected controller when the application has started SDL's game-controller
// subsystem, and does nothing else otherwise (headless, tests, no pad). Every pulse is counted by kind, so
// tests can tell what the game asked for.
#include <array>
#include <cstdint>
#include <memory>

struct _SDL_GameController;

namespace engine {

// The package's vocabulary, by number.
enum class HapticKind : int {
    Selection = 0,
    Success = 1,
    Warning = 2,
    Failure = 3,
    LightImpact = 4,
    MediumImpact = 5,
    HeavyImpact = 6,
};
inline constexpr int kHapticKindCount = 7;

class Haptics {
public:
    Haptics();
    ~Haptics();
    Haptics(const Haptics&) = delete;
    Haptics& operator=(const Haptics&) = delete;

    // Opens the first game controller if SDL's game-controller subsystem is running; never starts SDL itself.
    void Init();
    // Call when SDL reports a controller added or removed, so pulses find the current one.
    void RefreshController();

    // Counts the pulse and rumbles the controller if there is one. False for a number outside the kinds.
    // Switched off (the player's preference), a pulse is neither felt nor counted.
    bool Pulse(HapticKind kind);
    void SetEnabled(bool enabled) { enabled_ = enabled; }
    bool Enabled() const { return enabled_; }

    int PulseCount(HapticKind kind) const;
    int TotalPulses() const;
    bool IsInitialised() const { return initialised_; }
    bool HasController() const { return controller_ != nullptr; }

private:
    struct ControllerCloser {
        void operator()(_SDL_GameController* controller) const;
    };

    std::unique_ptr<_SDL_GameController, ControllerCloser> controller_;
    std::array<int, kHapticKindCount> counts_{};
    bool initialised_ = false;
    bool enabled_ = true;
};

}  // namespace engine
