/*
 * Writes the joystick's axes into the Player's WalkDirection each frame, and Player::OnFrame turns
 * and moves the character by it. Hits the Player reports come back through its event and become
 * vibration.
 */
#include "combat/control/user_player_controller.hpp"

#include "combat/player.hpp"
#include "core/game_controller.hpp"
#include "platform/input/input_module.hpp"
#include "platform/scene/engine.hpp"
#include "platform/ui/joystick.hpp"
#include "services/core/core_controller.hpp"

void UserPlayerController::OnCreate() {
    player = GetBehaviour<Player>();
    joystick = GameController::Instance().Joystick;
    // The subscriptions live as long as the character, so they are never removed.
    if (Player* p = player.Get()) {
        p->OnDamageDelivered.Subscribe(this, &UserPlayerController::OnDamageDelivered);
        p->OnActivate.Subscribe(this, &UserPlayerController::OnActivate);
    }
}

void UserPlayerController::OnFrame() {
    Player* p = player.Get();
    if (!p) return;
    const auto* input = engine::Engine::Current().FindModule<engine::InputModule>();
    const engine::Joystick* stick = joystick.Get();
    // Stopping has to write zero: Player never clears WalkDirection itself, so a stale value would
    // keep the character walking.
    if (!input || !input->Pointer().PrimaryHeld() || p->IsDead || !stick) {
        p->WalkDirection = engine::Vec3::Zero();
        return;
    }
    // Player normalises this, so a half-pushed stick still walks at full speed: (0.3, 0, 0.4)
    // becomes (0.6, 0, 0.8).
    p->WalkDirection = {stick->Horizontal(), 0.0f, stick->Vertical()};
}

void UserPlayerController::OnDamageDelivered(Player* enemy) {
    if (!enemy) return;
    CoreController::Vibrate(enemy->IsDead ? engine::HapticKind::MediumImpact
                                          : engine::HapticKind::LightImpact);
}

void UserPlayerController::OnActivate(Player* /*activated*/) {}
