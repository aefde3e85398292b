#pragma once
// Marks the user's character and steers it: sits next to its Player and character controller. Pickups
// look for it to decide whether to pulse haptics; the joystick walk input belongs here too.
#include "platform/scene/behaviour.hpp"

class Player;

class UserPlayerController : public engine::Behaviour {
    ARENA_BEHAVIOUR(UserPlayerController, engine::Behaviour)
public:
    engine::Ref<Player> player;

    void Awake() override;
};
