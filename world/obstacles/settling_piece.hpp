#pragma once
// Rides on a broken obstacle's piece. Once the piece has come to rest (its body fell asleep) it is
// scenery: it moves to the settled pieces' layer, which bullets, spent bullets, loose props and other
// settled pieces pass by, so shots flying over a floor littered with boards no longer wake and re-solve
// whole piles, and a kicked board wakes no pile under it. Characters, walls, the floor and pieces still
// in the air meet it, so a character walking through the boards still kicks them about. Its body may
// then be stowed while it sleeps, so that lying pieces cost the physics step nothing. Its job done, it
// switches itself off.
#include "platform/scene/behaviour.hpp"

class SettlingPiece : public engine::Behaviour {
    ARENA_BEHAVIOUR(SettlingPiece, engine::Behaviour)
public:
    // Matches "SettledPieces" in content/settings.json; rays that skip layer 2 by default do not skip it,
    // but every ray the game casts names the layers it stops at.
    static constexpr int kSettledLayer = 3;

    void OnFrame() override;

    bool Settled() const { return settled_; }

private:
    bool settled_ = false;
};
