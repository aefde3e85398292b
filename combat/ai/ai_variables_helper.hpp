#pragma once
// Publishes, once per interval for every tree at once, the global lists the bots' trees choose from:
// "All Collectibles" (every active pickup) and "All Players" (the living characters, the user's first,
// then the weakest first). Between publications the trees see the lists as they were.
#include <cstdint>
#include <vector>

#include "platform/ai/bt_variable.hpp"
#include "platform/reflect/field_type.hpp"
#include "platform/scene/behaviour.hpp"
#include "platform/scene/routine.hpp"

class Player;

class AiVariablesHelper : public engine::Behaviour {
    ARENA_BEHAVIOUR(AiVariablesHelper, engine::Behaviour)
public:
    static void Reflect(engine::TypeBuilder<AiVariablesHelper>& t);

    // The global lists it publishes, by the names the graphs use.
    static constexpr const char* kAllPlayers = "All Players";
    static constexpr const char* kAllCollectibles = "All Collectibles";

    // Seconds of game time between two publications.
    float dataCollectInterval = 1.0f;

    void OnFirstFrame() override;
    // One publication now; the routine calls it every interval.
    void Publish();

private:
    engine::FrameRoutine Collect();
    void Walk(engine::ObjectList& collectibles);

    std::vector<engine::Ref<Player>> players;
    // Kept between publications so that publishing allocates nothing once they have grown.
    struct Ranked {
        Player* player;
        uint32_t order;  // find order, the tie-break that keeps the sort stable
    };
    std::vector<Ranked> living;
    std::vector<engine::SceneObject*> pending;  // the walk's objects still to visit
};
