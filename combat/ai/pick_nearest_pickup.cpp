/*
 * Scans the list once per update for the nearest pickup that passes the filters and writes it to
 * `result`. When none passes, `result` is cleared, so an earlier choice does not linger.
 */
#include "combat/ai/pick_nearest_pickup.hpp"

#include <limits>

#include "combat/pickups/health_collectible.hpp"
#include "combat/pickups/money_collectible.hpp"
#include "combat/pickups/token_collectible.hpp"
#include "platform/ai/nav_agent_control.hpp"
#include "platform/scene/scene_object.hpp"

void PickNearestPickup::Bind(engine::TaskBinder& b) {
    b.Field("list", list);
    b.Field("result", result);
    b.Field("kind", kind);
    b.Field("maxDistance", maxDistance, 0.0f);
}

bool PickNearestPickup::IsKind(const Collectible& pickup, const std::string& kind) {
    if (kind.empty()) return true;
    if (kind == "Health") return dynamic_cast<const HealthCollectible*>(&pickup) != nullptr;
    if (kind == "Money") return dynamic_cast<const MoneyCollectible*>(&pickup) != nullptr;
    if (kind == "Token") return dynamic_cast<const TokenCollectible*>(&pickup) != nullptr;
    return false;
}

engine::TaskStatus PickNearestPickup::OnUpdate() {
    const engine::Vec3 from = Agent() ? Agent()->Position() : Obj().Position();
    // Zero or a negative distance means no limit; infinity squared is still infinity, so the
    // comparison below needs no special case.
    const float limit = maxDistance.Get() > 0.0f ? maxDistance.Get() : std::numeric_limits<float>::infinity();
    engine::SceneObject* best = nullptr;
    float bestSqr = limit * limit;
    for (const engine::Ref<engine::SceneObject>& r : list.Get()) {
        engine::SceneObject* o = r.Get();
        if (o == nullptr || !o->ActiveInTree()) continue;
        const Collectible* pickup = o->GetBehaviour<Collectible>();
        if (pickup == nullptr || pickup->Used || !IsKind(*pickup, kind.Get())) continue;
        const float d = (o->Position() - from).SqrLength();
        // The second test admits a pickup exactly at the limit: with maxDistance 5, a squared
        // distance of 25 is accepted while nothing has been found. Once there is a best, an equal
        // distance loses, so the earlier entry stays.
        if (d < bestSqr || (best == nullptr && d <= bestSqr)) {
            best = o;
            bestSqr = d;
        }
    }
    result.Set(engine::Ref<engine::SceneObject>(best));
    return best ? engine::TaskStatus::Success : engine::TaskStatus::Failure;
}
