/*
 * Builds the shop's cards from the gun list and turns card and scroll events into a selection. A
 * purchase and a panel change both end in OnItemChanged, which raises OnSelectGun if the card on
 * the current panel is unlocked. A tap on a card only moves the view; selection then follows from
 * the panel change. The list, the cards and the panels are matched by index.
 */
#include "progress/shop/gun_shop.hpp"

#include <algorithm>

#include "core/game_controller.hpp"
#include "platform/scene/engine.hpp"
#include "platform/ui/snap_scroll_view.hpp"
#include "progress/items/player_gun_definition.hpp"
#include "progress/save/save_data.hpp"
#include "progress/save/save_manager.hpp"
#include "progress/shop/gun_shop_item.hpp"

void GunShop::Reflect(engine::TypeBuilder<GunShop>& t) {
    t.Field("GunShopItemPrefab", &GunShop::GunShopItemPrefab)
        .Field("Guns", &GunShop::Guns)
        .Field("ItemsParent", &GunShop::ItemsParent)
        .Operation("OnItemChanged", &GunShop::OnItemChanged);
}

engine::SnapScrollView* GunShop::SnapView() const {
    return snapView.Get();
}

void GunShop::OnCreate() {
    std::shared_ptr<PlayerGunDefinition> equipped;
    if (SaveData* record = SaveManager::Instance().Get<SaveData>()) equipped = record->GetEquippedGun();

    // Stays 0, the first panel, when no gun is equipped or its id is not on sale.
    int startingPanel = 0;
    if (equipped) {
        for (size_t i = 0; i < Guns.size(); ++i) {
            if (Guns[i] && Guns[i]->id == equipped->id) {
                startingPanel = static_cast<int>(i);
                break;
            }
        }
    }
    snapView = GetBehaviour<engine::SnapScrollView>();
    if (snapView) {
        // No cards exist yet, so a panel change raised before the loop below would be turned away
        // by the range check in OnItemChanged.
        snapView->SetStartingPanel(startingPanel);
        // Swiping onto an owned gun selects it, as a click on its card does once the view settles there.
        snapView->OnPanelChanged.Subscribe(this, &GunShop::OnPanelChanged);
    }

    for (const auto& gun : Guns) {
        GunShopItem* card = engine::MakeCopy(GunShopItemPrefab, ItemsParent.Get());
        if (!card) continue;
        card->UpdateGun(gun.Shared());
        card->OnButtonBuyPressed.Subscribe(this, &GunShop::OnButtonBuyPressed);
        card->OnFramePressed.Subscribe(this, &GunShop::OnFramePressed);
        shopItems.emplace_back(card);
    }
}

void GunShop::OnMoneyCountChanged(int money) {
    for (const auto& card : shopItems)
        if (card) card->OnMoneyCountChanged(money);
}

void GunShop::UpdateUnlockedItems(const std::vector<std::shared_ptr<PlayerGunDefinition>>& items) {
    for (const auto& card : shopItems) {
        if (!card) continue;
        bool owned = std::find(items.begin(), items.end(), card->GunDefinition()) != items.end();
        card->SetLock(!owned);
    }
}

void GunShop::OnItemChanged() {
    if (!snapView) return;
    const int p = snapView->CurrentPanel();
    if (p < 0 || p >= static_cast<int>(shopItems.size()) || p >= static_cast<int>(Guns.size())) return;
    GunShopItem* card = shopItems[static_cast<size_t>(p)].Get();
    // A locked card leaves the earlier selection standing, and listeners hear nothing.
    if (!card || card->IsLocked()) return;
    // Set before the event is raised, so a listener that calls SelectedGun() already gets the new
    // gun. There is no test for a change: settling on the same gun raises the event again.
    selectedGun = Guns[static_cast<size_t>(p)].Shared();
    OnSelectGun.Raise(selectedGun);
}

void GunShop::OnButtonBuyPressed(GunShopItem* item) {
    if (!item || !GameController::Instance().PurchaseGun(item->GunDefinition())) return;
    // The lock must go first, because OnItemChanged refuses a locked card. A failed purchase
    // returns above and changes neither lock nor selection.
    item->SetLock(false);
    OnItemChanged();
}

// Finds the panel by gun id and scrolls there, for locked and owned guns alike; the first match
// wins.
void GunShop::OnFramePressed(GunShopItem* item) {
    if (!item || !item->GunDefinition() || !snapView) return;
    for (size_t i = 0; i < Guns.size(); ++i) {
        if (Guns[i] && Guns[i]->id == item->GunDefinition()->id) {
            snapView->GoToPanel(static_cast<int>(i));
            return;
        }
    }
}

void GunShop::OnPanelChanged(int) {
    OnItemChanged();
}
