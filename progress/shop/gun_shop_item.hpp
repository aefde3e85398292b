#pragma once
// One card of the gun shop: the gun's preview, name and price, a buy button shown while the gun is
// locked and made translucent and inert while the money is short, and a click on the card that asks the
// shop to scroll to it.
#include <memory>

#include "platform/core/event.hpp"
#include "platform/math/color.hpp"
#include "platform/scene/behaviour.hpp"
#include "platform/ui/pointer_event.hpp"

class PlayerGunDefinition;
namespace engine {
class SceneObject;
class Text;
}  // namespace engine

class GunShopItem : public engine::Behaviour,
                    public engine::TapListener,
                    public engine::PressDownListener,
                    public engine::PressUpListener {
    ARENA_BEHAVIOUR(GunShopItem, engine::Behaviour)
public:
    static void Reflect(engine::TypeBuilder<GunShopItem>& t);

    // The tint of a locked gun's preview; an owned gun shows white.
    static constexpr engine::Color kLockedTint{0.15f, 0.15f, 0.15f, 1.0f};

    engine::Event<GunShopItem*> OnButtonBuyPressed;
    engine::Event<GunShopItem*> OnFramePressed;

    // Carries a canvas group (alpha, interactable).
    engine::Ref<engine::SceneObject> ButtonBuy;
    engine::Ref<engine::SceneObject> gunsParent;
    engine::Ref<engine::SceneObject> StarsContainer;  // kept for a star display; nothing reads it yet
    engine::Ref<engine::Text> TextName;
    engine::Ref<engine::Text> TextPrice;

    const std::shared_ptr<PlayerGunDefinition>& GunDefinition() const { return gunDefinition; }
    bool IsLocked() const { return isLocked; }
    // The preview instance, or null.
    engine::SceneObject* Item() const;
    // The tint the preview shows (locked or owned).
    engine::Color PreviewTint() const;

    void UpdateGun(std::shared_ptr<PlayerGunDefinition> gun);
    void SetLock(bool _isLocked);
    void OnMoneyCountChanged(int money);
    // Wired to the buy button's click.
    void ButtonBuyPressed();

    void OnCreate() override;
    void OnTap(engine::PointerInfo& data) override;
    void OnPointerDown(engine::PointerInfo& data) override;
    void OnPointerUp(engine::PointerInfo& data) override;

private:
    std::shared_ptr<PlayerGunDefinition> gunDefinition;
    bool isLocked = false;
    engine::Ref<engine::SceneObject> item;
    engine::Color previewTint = engine::Color::White();
};
