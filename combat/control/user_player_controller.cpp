#include "combat/control/user_player_controller.hpp"

#include "combat/player.hpp"

void UserPlayerController::Awake() {
    player = GetComponent<Player>();
}
