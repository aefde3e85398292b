#include "progress/unlock/unlock_progress.hpp"

#include <algorithm>

UnlockProgress UnlockProgress::Towards(std::span<const std::shared_ptr<PlayerGunDefinition>> guns,
                                       const std::vector<std::string>& owned, int balance) {
    UnlockProgress next;
    for (const auto& gun : guns) {
        if (!gun || std::find(owned.begin(), owned.end(), gun->id) != owned.end()) continue;
        // The first of equal prices wins, so the order of the guns' list settles ties.
        if (!next.gun || gun->price < next.gun->price) next.gun = gun;
    }
    if (!next.gun) return next;
    next.progress =
        next.gun->price <= 0
            ? 1.0f
            : std::clamp(static_cast<float>(balance) / static_cast<float>(next.gun->price), 0.0f, 1.0f);
    return next;
}
