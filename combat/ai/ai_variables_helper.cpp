#include "combat/ai/ai_variables_helper.hpp"

#include <algorithm>

#include "combat/player.hpp"
#include "platform/ai/behaviour_tree_module.hpp"
#include "platform/core/log.hpp"
#include "platform/scene/engine.hpp"

void AiVariablesHelper::Reflect(engine::TypeBuilder<AiVariablesHelper>& t) {
    t.Field("dataCollectInterval", &AiVariablesHelper::dataCollectInterval);
}

void AiVariablesHelper::Start() {
    StartRoutine(Collect());
}

engine::FrameRoutine AiVariablesHelper::Collect() {
    for (;;) {
        Publish();
        co_await engine::WaitForSeconds{dataCollectInterval};
    }
}

void AiVariablesHelper::Publish() {
    auto* trees = engine::Engine::Current().FindModule<engine::BehaviourTreeModule>();
    if (trees == nullptr) {
        engine::Log::Warning("AiVariablesHelper on '" + Obj().Name() +
                             "': the engine runs no behaviour trees");
        return;
    }
    engine::BtVariableSet& globals = trees->Globals();

    engine::ObjectList collectibles;
    for (engine::SceneObject* o : engine::Engine::Current().FindObjectsWithTag("Collectible"))
        collectibles.emplace_back(o);
    globals.SetObjectList(kAllCollectibles, std::move(collectibles));

    players.clear();
    for (Player* p : engine::FindObjectsOfType<Player>()) players.emplace_back(p);

    std::vector<Player*> living;
    living.reserve(players.size());
    for (const engine::Ref<Player>& p : players)
        if (!p->IsDead) living.push_back(p.Get());
    std::stable_sort(living.begin(), living.end(), [](const Player* a, const Player* b) {
        if (a->UserControlled() != b->UserControlled()) return a->UserControlled();
        return a->CurrentHealth < b->CurrentHealth;
    });
    engine::ObjectList list;
    list.reserve(living.size());
    for (Player* p : living) list.emplace_back(&p->Obj());
    globals.SetObjectList(kAllPlayers, std::move(list));
}
