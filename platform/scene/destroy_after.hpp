#pragma once
// Destroys its object a set number of seconds of game time after its first frame. Effects that play once
// (a puff, a respawn flash) carry one so that a spawned copy goes back to its pool instead of piling up.
#include "platform/scene/behaviour.hpp"

namespace engine {

class DestroyAfter final : public Behaviour {
    ARENA_BEHAVIOUR(DestroyAfter, Behaviour)
public:
    static void Reflect(TypeBuilder<DestroyAfter>& t);

    float Seconds = 1.0f;

    float TimeLeft() const { return timeLeft_; }

    void OnFirstFrame() override;
    void OnFrame() override;
    bool ResetForReuse() override;

private:
    float timeLeft_ = 0.0f;
};

}  // namespace engine
