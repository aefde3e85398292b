#pragma once
// On the user's character, beside its Player: makes hits felt. A hit the user's bullets deliver blinks
// the crosshair and shows its hit marker; a hit the user takes jolts the camera and flashes the character
// red (the bots' white hit flash would not tell the player it was them).
#include "platform/math/color.hpp"
#include "platform/scene/behaviour.hpp"

class Player;

class UserHitFeedback : public engine::Behaviour {
    ARENA_BEHAVIOUR(UserHitFeedback, engine::Behaviour)
public:
    static void Reflect(engine::TypeBuilder<UserHitFeedback>& t);

    float ShakeAmplitude = 0.25f;  // metres
    float ShakeSeconds = 0.2f;
    engine::Color FlashColor{1.0f, 0.1f, 0.05f, 0.9f};
    float FlashSeconds = 0.35f;

    int HitsTaken() const { return hitsTaken_; }

    void OnFirstFrame() override;
    void OnFrame() override;

private:
    void OnDamageDelivered(Player* enemy);
    void Taken();

    engine::Ref<Player> player_;
    float lastHealth_ = 0.0f;
    int hitsTaken_ = 0;
};
