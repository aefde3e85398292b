/*
 * Keeps the text labels beside a gun shop card up to date by polling the card each frame. Stats
 * and stars are rewritten when the card's gun changes, the status when it differs from the last
 * one written. The status combines the card's lock flag with the id of the equipped gun. Presses
 * arrive through the card's event instead, and may start a short message that the frame loop
 * counts down and hides.
 */
#include "progress/shop/gun_card_details.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "combat/guns/gun.hpp"
#include "combat/player.hpp"
#include "core/base_game_mode.hpp"
#include "core/game_controller.hpp"
#include "platform/scene/engine.hpp"
#include "platform/scene/object_template.hpp"
#include "platform/scene/time.hpp"
#include "progress/items/player_gun_definition.hpp"
#include "progress/save/save_data.hpp"
#include "progress/save/save_manager.hpp"
#include "progress/shop/gun_shop.hpp"
#include "progress/shop/gun_shop_item.hpp"

namespace {
// Kept as an int in shownStatus_, where -1 matches none of these and so forces the next write.
enum Status { kLocked = 0, kOwned = 1, kEquipped = 2 };
}

void GunCardDetails::Reflect(engine::TypeBuilder<GunCardDetails>& t) {
    t.Field("StatsText", &GunCardDetails::StatsText)
        .Field("StarsText", &GunCardDetails::StarsText)
        .Field("StatusText", &GunCardDetails::StatusText)
        .Field("MessageText", &GunCardDetails::MessageText)
        .Field("MessageSeconds", &GunCardDetails::MessageSeconds)
        .Field("MaxStars", &GunCardDetails::MaxStars);
}

std::string GunCardDetails::StatsLine(const PlayerGunDefinition& gun) {
    const engine::ObjectTemplate* prefab = gun.GunPrefab.Get();
    const Gun* g = prefab ? prefab->Root().FindBelow<Gun>(true) : nullptr;
    // A missing template and a template without a Gun both give the empty line.
    if (!g) return {};
    // FireRate is the pause between shots.
    const float perSecond = g->FireRate > 0.0f ? 1.0f / g->FireRate : 0.0f;
    char line[96];
    // Damage 24.6, FireRate 0.25 and ShootDistance 12.4 print as "DMG 25  4.0/s  12 m". A FireRate
    // of zero or less prints 0.0/s, which avoids the division.
    std::snprintf(line, sizeof line, "DMG %d  %.1f/s  %d m", int(std::lround(g->Damage)), double(perSecond),
                  int(std::lround(g->ShootDistance)));
    return line;
}

void GunCardDetails::OnFirstFrame() {
    // Without a card here, card_ stays empty and OnFrame returns at once.
    if (auto* card = GetBehaviour<GunShopItem>()) {
        card_ = card;
        card->OnFramePressed.Subscribe(this, &GunCardDetails::OnFramePressed);
    }
    if (MessageText) MessageText->Obj().SetActive(false);
}

void GunCardDetails::OnFrame() {
    GunShopItem* card = card_.Get();
    if (!card || !card->GunDefinition()) return;
    const std::shared_ptr<PlayerGunDefinition>& gun = card->GunDefinition();
    // Compares the definition objects, not their ids. shownGun_ starts out null, so the first gun
    // is drawn too.
    if (gun != shownGun_) {
        shownGun_ = gun;
        Show(StatsText.Get(), StatsLine(*gun));
        std::string stars;
        // Earned stars in gold, the rest dimmed (the interface font draws plain asterisks well).
        const int earned = std::clamp(int(gun->Stars), 0, int(MaxStars));
        // With MaxStars at 5, Stars of 3 gives three gold and two dimmed asterisks. Stars of 8 is
        // clamped to 5, so the dimmed count is 0 and not negative.
        stars = "<color=#FFD23A>" + std::string(size_t(earned), '*') + "</color><color=#5A5F6E>" +
                std::string(size_t(MaxStars - earned), '*') + "</color>";
        Show(StarsText.Get(), stars);
        // Forces the status to be written again for the new gun, even if it equals the old gun's.
        shownStatus_ = -1;
    }
    int status = card->IsLocked() ? kLocked : kOwned;
    if (status == kOwned) {
        // A fresh save names no gun: then it is the one chosen in the shop, else the user's own default.
        const SaveData* save = SaveManager::Instance().Get<SaveData>();
        const GunShop* shop = engine::FindFirst<GunShop>();
        std::string equipped = save ? save->EquippedGunID : std::string();
        if (equipped.empty() && shop && shop->SelectedGun()) equipped = shop->SelectedGun()->id;
        if (equipped.empty())
            if (const BaseGameMode* mode = engine::FindFirst<BaseGameMode>(); mode && mode->UserPlayer)
                if (const PlayerGunDefinition* own = mode->UserPlayer->DefaultGun.Get()) equipped = own->id;
        if (equipped == gun->id) status = kEquipped;
    }
    if (status != shownStatus_) {
        shownStatus_ = status;
        Show(StatusText.Get(), status == kEquipped ? "EQUIPPED" : status == kOwned ? "OWNED" : "");
    }
    if (messageLeft_ > 0.0f) {
        // Runs only while time is left, so the label is hidden once per message.
        messageLeft_ -= engine::Time::RealFrameStep();
        if (messageLeft_ <= 0.0f && MessageText) MessageText->Obj().SetActive(false);
    }
}

// Reports the shortfall for a locked gun: price 500 with 320 in hand shows "NEED 180 MORE". An
// affordable gun leaves the label alone. Another press while the message is up starts its time
// afresh.
void GunCardDetails::OnFramePressed(GunShopItem* card) {
    const GameController* game = engine::FindFirst<GameController>();
    if (!card || !card->IsLocked() || !card->GunDefinition() || !game || !MessageText) return;
    const int missing = card->GunDefinition()->price - game->Money();
    if (missing <= 0) return;
    MessageText->SetText("NEED " + std::to_string(missing) + " MORE");
    MessageText->Obj().SetActive(true);
    messageLeft_ = MessageSeconds;
}

void GunCardDetails::Show(engine::Text* text, const std::string& line) {
    if (text) text->SetText(line);
}
