/*
 * Turns a pulse kind into a rumble on the one open controller and keeps a count per kind. Init and
 * RefreshController choose the device, and Pulse uses whichever is held at that moment, so
 * controller changes must be followed by a refresh.
 */
#include "platform/sdk/haptics.hpp"

#include <SDL.h>

namespace engine {
namespace {

struct Rumble {
    std::uint16_t low;   // the heavy motor
    std::uint16_t high;  // the light motor
    std::uint32_t milliseconds;
};

// Short taps for feedback on choices, longer and heavier pulses for impacts, by kind number.
constexpr Rumble kRumbles[kHapticKindCount] = {
    {0x0000, 0x3000, 20},   // selection
    {0x3000, 0x8000, 60},   // success
    {0x6000, 0x6000, 80},   // warning
    {0x9000, 0xA000, 120},  // failure
    {0x2000, 0x4000, 30},   // light impact
    {0x5000, 0x7000, 50},   // medium impact
    {0xC000, 0xFFFF, 90},   // heavy impact
};

}  // namespace

// Runs whenever controller_ is reset or destroyed, so the handle has a single owner.
void Haptics::ControllerCloser::operator()(_SDL_GameController* controller) const {
    SDL_GameControllerClose(controller);
}

Haptics::Haptics() = default;
Haptics::~Haptics() = default;

void Haptics::Init() {
    initialised_ = true;
    RefreshController();
}

void Haptics::RefreshController() {
    if (SDL_WasInit(SDL_INIT_GAMECONTROLLER) == 0) {
        controller_.reset();
        return;
    }
    // A controller that is still attached is kept, even if another now comes earlier in the list.
    if (controller_ && SDL_GameControllerGetAttached(controller_.get())) return;
    controller_.reset();
    for (int i = 0; i < SDL_NumJoysticks(); ++i) {
        // The index covers all joysticks, and those SDL has no game-controller mapping for are
        // skipped.
        if (!SDL_IsGameController(i)) continue;
        controller_.reset(SDL_GameControllerOpen(i));
        if (controller_) return;
    }
}

bool Haptics::Pulse(HapticKind kind) {
    int index = static_cast<int>(kind);
    // Guards both array accesses below and comes before the enabled test, so kind 7 returns false
    // even while pulses are off.
    if (index < 0 || index >= kHapticKindCount) return false;
    if (!enabled_) return true;
    // Counted before the controller test, so pulses are recorded without a device too.
    ++counts_[static_cast<std::size_t>(index)];
    if (controller_) {
        const Rumble& r = kRumbles[index];
        SDL_GameControllerRumble(controller_.get(), r.low, r.high, r.milliseconds);
    }
    return true;
}

int Haptics::PulseCount(HapticKind kind) const {
    int index = static_cast<int>(kind);
    return index >= 0 && index < kHapticKindCount ? counts_[static_cast<std::size_t>(index)] : 0;
}

int Haptics::TotalPulses() const {
    int total = 0;
    for (int c : counts_) total += c;
    return total;
}

}  // namespace engine
