#pragma once
// The gun shop panel of the boot scene's interface: one card per gun on a snapping scroll view, in the
// order of Guns. Locked guns can be bought (through GameController's purchase), owned ones become the
// selection when they are on the current panel, which is raised through OnSelectGun. The cards are made
// once, when the shop is created, and never rebuilt.
#include <memory>
#include <vector>

#include "platform/core/event.hpp"
#include "platform/reflect/asset.hpp"
#include "platform/reflect/field_type.hpp"
#include "platform/scene/behaviour.hpp"

class GunShopItem;
class PlayerGunDefinition;
namespace engine {
class SceneObject;
class SnapScrollView;
}  // namespace engine

class GunShop : public engine::Behaviour {
    ARENA_BEHAVIOUR(GunShop, engine::Behaviour)
public:
    static void Reflect(engine::TypeBuilder<GunShop>& t);

    engine::Event<std::shared_ptr<PlayerGunDefinition>> OnSelectGun;

    engine::TemplateRef<GunShopItem> GunShopItemPrefab;
    // The guns on sale in display order: card i and panel i show entry i.
    std::vector<engine::AssetRef<PlayerGunDefinition>> Guns;
    // The scroll view's content; the cards are made under it.
    engine::Ref<engine::SceneObject> ItemsParent;

    const std::vector<engine::Ref<GunShopItem>>& ShopItems() const { return shopItems; }
    const std::shared_ptr<PlayerGunDefinition>& SelectedGun() const { return selectedGun; }
    engine::SnapScrollView* SnapView() const;

    void OnMoneyCountChanged(int money);
    // Locks every card whose gun is not one of `items` (the same definition objects).
    void UpdateUnlockedItems(const std::vector<std::shared_ptr<PlayerGunDefinition>>& items);
    // Selects the gun of the scroll view's current panel if it is owned.
    void OnItemChanged();

    void OnCreate() override;

private:
    void OnButtonBuyPressed(GunShopItem* item);
    void OnFramePressed(GunShopItem* item);
    void OnPanelChanged(int panel);

    std::vector<engine::Ref<GunShopItem>> shopItems;
    engine::Ref<engine::SnapScrollView> snapView;
    std::shared_ptr<PlayerGunDefinition> selectedGun;
};
