#include "combat/ai/ai_variables_helper.hpp"

#include <algorithm>
#include <variant>

#include "combat/player.hpp"
#include "platform/ai/behaviour_tree_module.hpp"
#include "platform/core/log.hpp"
#include "platform/reflect/type_info.hpp"
#include "platform/scene/engine.hpp"
#include "platform/scene/scene.hpp"
#include "platform/scene/scene_manager.hpp"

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

namespace {
// Whether any behaviour on the object is a character: a comparison of type descriptions, far cheaper than
// the cast GetBehaviour makes, which is then left for the few objects that pass.
bool MayHoldPlayer(const engine::SceneObject& o) {
    const engine::TypeInfo& player = Player::StaticType();
    for (size_t i = 0; i < o.BehaviourCount(); ++i)
        if (o.BehaviourAt(i)->Type().IsA(player)) return true;
    return false;
}
}  // namespace

// Every active object in the order the engine's own search visits them (the persistent place, then the
// loaded scenes; each object before its children), without a call through a std::function per object: a
// level's characters carry dozens of bones each, and this runs over all of them.
void AiVariablesHelper::Walk(engine::ObjectList& collectibles) {
    auto visitRoots = [this](const engine::Scene& scene) {
        for (size_t i = scene.RootCount(); i-- > 0;) pending.push_back(scene.Root(i));
    };
    auto visitPending = [this, &collectibles] {
        while (!pending.empty()) {
            engine::SceneObject* o = pending.back();
            pending.pop_back();
            if (!o->ActiveInTree() || o->IsBeingDestroyed()) continue;
            if (o->HasTag("Collectible")) collectibles.emplace_back(o);
            if (MayHoldPlayer(*o))
                if (Player* p = o->GetBehaviour<Player>()) players.emplace_back(p);
            for (size_t i = o->ChildCount(); i-- > 0;) pending.push_back(o->Child(i));
        }
    };
    engine::SceneManager& scenes = engine::Engine::Current().Scenes();
    visitRoots(scenes.Persistent());
    visitPending();
    for (size_t s = 0; s < scenes.LoadedCount(); ++s) {
        visitRoots(*scenes.LoadedAt(s));
        visitPending();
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
    Walk(*collectibles);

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
