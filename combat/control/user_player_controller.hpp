#pragma once
// Steers the user's character: sits next to its Player and character controller and turns the on-screen
// joystick into the walking direction every frame (aiming and firing are automatic). It also pulses
// haptics when the user's bullets land. Pickups look for it to tell the user's character from the bots.
#include "platform/scene/behaviour.hpp"

namespace engine {
class Joystick;
}

class Player;

class UserPlayerController : public engine::Behaviour {
    ARENA_BEHAVIOUR(UserPlayerController, engine::Behaviour)
public:
    engine::Ref<Player> player;
    engine::Ref<engine::Joystick> joystick;

    // Medium impact when the hit killed, light otherwise.
    void OnDamageDelivered(Player* enemy);
    void OnActivate(Player* activated);

    void OnCreate() override;
    void OnFrame() override;
};
