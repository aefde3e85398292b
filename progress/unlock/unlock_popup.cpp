/*
 * Fills the popup from an item's look, turns it on and plays the tweens found on it; closing turns
 * it off and then tells the listeners. Widgets that are not assigned are skipped.
 */
#include "progress/unlock/unlock_popup.hpp"

#include <memory>
#include <vector>

#include "platform/scene/engine.hpp"
#include "platform/scene/object_template.hpp"
#include "platform/scene/scene_object.hpp"
#include "platform/tween/tween_animation.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/model_preview.hpp"
#include "platform/ui/sprite.hpp"
#include "platform/ui/text.hpp"
#include "progress/unlock/item_look.hpp"

void UnlockPopup::Reflect(engine::TypeBuilder<UnlockPopup>& t) {
    t.Field("icon", &UnlockPopup::icon)
        .Field("nameTextfield", &UnlockPopup::nameTextfield)
        .Field("model", &UnlockPopup::model)
        .Field("onPopupClosed", &UnlockPopup::onPopupClosed)
        .Operation("ClosePopup", &UnlockPopup::ClosePopup);
}

void UnlockPopup::Show(const ItemData& itemData) {
    const ItemLook look = ItemLook::Of(itemData);
    if (nameTextfield) nameTextfield->SetText(look.name);
    if (icon && look.hasIcon) {
        auto sprite = std::make_shared<engine::Sprite>();
        sprite->texture = look.iconTexture;
        sprite->textureRect = look.iconRect;
        sprite->pivot = look.iconPivot;
        icon->SetSprite(engine::AssetRef<engine::Sprite>(std::move(sprite)));
    }
    if (model && look.model) {
        // Clears the model left by an earlier Show. The loop relies on DestroyNow removing the
        // child at once; with a deferred removal ChildCount would not fall and the loop would not
        // end.
        engine::SceneObject& view = model->Obj();
        while (view.ChildCount() > 0) engine::DestroyNow(view.Child(view.ChildCount() - 1));
        engine::MakeCopy(*look.model, &view);
    }
    Obj().SetActive(true);
    std::vector<engine::TweenAnimation*> animations;
    Obj().GetBehaviours(animations);
    // Play is called on every Show, so a reopened popup asks its animations to run again.
    for (engine::TweenAnimation* a : animations) a->Play();
}

void UnlockPopup::ClosePopup() {
    // Hidden before the event, so a listener that opens the popup again is not undone.
    Obj().SetActive(false);
    onPopupClosed.Invoke();
}
