#pragma once
// Beside a gun shop card: what a buyer wants to know at a glance. The gun's damage, fire rate and range
// (from the gun it arms), its stars, whether it is owned or equipped, and, when a locked gun is tapped
// without the money for it, how much is missing (for a moment).
#include <memory>
#include <string>

#include "platform/scene/behaviour.hpp"
#include "platform/ui/text.hpp"

class GunShopItem;
class PlayerGunDefinition;

class GunCardDetails : public engine::Behaviour {
    ARENA_BEHAVIOUR(GunCardDetails, engine::Behaviour)
public:
    static void Reflect(engine::TypeBuilder<GunCardDetails>& t);

    engine::Ref<engine::Text> StatsText;
    engine::Ref<engine::Text> StarsText;
    engine::Ref<engine::Text> StatusText;
    engine::Ref<engine::Text> MessageText;
    float MessageSeconds = 1.5f;
    int32_t MaxStars = 5;

    // The stats line for `gun` ("DMG 17 · 1.7/s · 10 m"), empty when its gun template has no Gun.
    static std::string StatsLine(const PlayerGunDefinition& gun);

    void OnFirstFrame() override;
    void OnFrame() override;

private:
    void OnFramePressed(GunShopItem* card);
    void Show(engine::Text* text, const std::string& line);

    engine::Ref<GunShopItem> card_;
    std::shared_ptr<PlayerGunDefinition> shownGun_;
    int shownStatus_ = -1;
    float messageLeft_ = 0.0f;
};
