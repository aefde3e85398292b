#include "combat/ai/ai_variables_helper.hpp"

#include <algorithm>
#include <variant>

#include "combat/player.hpp"
#include "platform/ai/behaviour_tree_module.hpp"
#include "platform/core/log.hpp"
#include "platform/scene/engine.hpp"

void AiVariablesHelper::Reflect(engine::TypeBuilder<AiVariablesHelper>& t) {
    t.Field("dataCollectInterval", &AiVariablesHelper::dataCollectInterval);
}

namespace {
// The global list variable, made empty when absent; nullptr (with the set's error) when the name holds
// another type.
engine::ObjectList* ListVariable(engine::BtVariableSet& globals, const char* name) {
    engine::BtVariable* v = globals.FindOrAdd(name, engine::BtType::ObjectList);
    if (!v) {
        globals.SetObjectList(name, {});  // reports the clash
        return nullptr;
    }
    return std::get_if<engine::ObjectList>(&v->value);
}
}  // namespace

void AiVariablesHelper::OnFirstFrame() {
    StartRoutine(Collect());
}

engine::FrameRoutine AiVariablesHelper::Collect() {
    for (;;) {
        Publish();
        co_await engine::WaitSeconds{dataCollectInterval};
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
    // The lists are rewritten in place: the trees bound to these variables see the new contents.
    engine::ObjectList* collectibles = ListVariable(globals, kAllCollectibles);
    engine::ObjectList* all = ListVariable(globals, kAllPlayers);
    if (!collectibles || !all) return;

    collectibles->clear();
    players.clear();
    engine::Engine::Current().VisitActive([this, collectibles](engine::SceneObject& o) {
        if (o.HasTag("Collectible")) collectibles->emplace_back(&o);
        if (Player* p = o.GetBehaviour<Player>()) players.emplace_back(p);
        return true;
    });

    living.clear();
    for (const engine::Ref<Player>& p : players)
        if (!p->IsDead) living.push_back({p.Get(), static_cast<uint32_t>(living.size())});
    std::sort(living.begin(), living.end(), [](const Ranked& a, const Ranked& b) {
        if (a.player->UserControlled() != b.player->UserControlled()) return a.player->UserControlled();
        if (a.player->CurrentHealth != b.player->CurrentHealth)
            return a.player->CurrentHealth < b.player->CurrentHealth;
        return a.order < b.order;
    });
    all->clear();
    for (const Ranked& r : living) all->emplace_back(&r.player->Obj());
}
