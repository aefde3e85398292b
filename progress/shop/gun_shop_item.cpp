#include "progress/shop/gun_shop_item.hpp"

#include "platform/scene/engine.hpp"
#include "platform/text/number_text.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/canvas_group.hpp"
#include "platform/ui/model_preview.hpp"
#include "platform/ui/text.hpp"
#include "progress/items/player_gun_definition.hpp"

void GunShopItem::Reflect(engine::TypeBuilder<GunShopItem>& t) {
    t.Field("ButtonBuy", &GunShopItem::ButtonBuy)
        .Field("gunsParent", &GunShopItem::gunsParent)
        .Field("StarsContainer", &GunShopItem::StarsContainer)
        .Field("TextName", &GunShopItem::TextName)
        .Field("TextPrice", &GunShopItem::TextPrice)
        .Operation("ButtonBuyPressed", &GunShopItem::ButtonBuyPressed);
}

void GunShopItem::OnCreate() {
    // The buy button's click is the card's buy press.
    if (ButtonBuy)
        if (auto* button = ButtonBuy->GetBehaviour<engine::Button>())
            button->OnClick.Subscribe(this, &GunShopItem::ButtonBuyPressed);
}

engine::SceneObject* GunShopItem::Item() const {
    return item.Get();
}

engine::Color GunShopItem::PreviewTint() const {
    return previewTint;
}

void GunShopItem::UpdateGun(std::shared_ptr<PlayerGunDefinition> gun) {
    if (item) engine::Destroy(item.Get());
    item = nullptr;
    gunDefinition = std::move(gun);
    if (!gunDefinition) return;
    if (gunDefinition->GunUIPrefab && gunsParent)
        item = engine::MakeCopy(*gunDefinition->GunUIPrefab.Get(), gunsParent.Get());
    if (TextName) TextName->SetText(gunDefinition->friendlyName);
    if (TextPrice) TextPrice->SetText(engine::text::DecimalText(gunDefinition->price));
}

void GunShopItem::SetLock(bool _isLocked) {
    if (ButtonBuy) ButtonBuy->SetActive(_isLocked);
    if (TextName) TextName->Obj().SetActive(true);
    isLocked = _isLocked;
    // Each card draws its gun in its own preview element, so tinting it leaves other cards' previews of
    // the same gun as they are.
    previewTint = _isLocked ? kLockedTint : engine::Color::White();
    if (gunsParent)
        if (auto* preview = gunsParent->FindAbove<engine::ModelPreview>()) preview->SetColor(previewTint);
}

void GunShopItem::OnMoneyCountChanged(int money) {
    if (!ButtonBuy || !gunDefinition) return;
    auto* group = ButtonBuy->GetBehaviour<engine::CanvasGroup>();
    if (!group) return;
    // The lock state is not consulted: a hidden button is kept up to date all the same.
    const bool affordable = gunDefinition->price <= money;
    group->SetAlpha(affordable ? 1.0f : 0.5f);
    group->SetInteractable(affordable);
}

void GunShopItem::ButtonBuyPressed() {
    OnButtonBuyPressed.Raise(this);
}

void GunShopItem::OnTap(engine::PointerInfo&) {
    OnFramePressed.Raise(this);
}

void GunShopItem::OnPointerDown(engine::PointerInfo&) {}

void GunShopItem::OnPointerUp(engine::PointerInfo&) {}
