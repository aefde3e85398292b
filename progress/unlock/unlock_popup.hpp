#pragma once
// A popup that presents one item by its name and icon, with whatever tween animations are authored on
// it; closing it tells its listeners.
#include "platform/core/object.hpp"
#include "platform/reflect/wired_event.hpp"
#include "platform/scene/behaviour.hpp"

class ItemData;
namespace engine {
class Image;
class ModelPreview;
class Text;
}  // namespace engine

class UnlockPopup : public engine::Behaviour {
    ARENA_BEHAVIOUR(UnlockPopup, engine::Behaviour)
public:
    static void Reflect(engine::TypeBuilder<UnlockPopup>& t);

    engine::Ref<engine::Image> icon;
    engine::Ref<engine::Text> nameTextfield;
    // Ours: the item's model turning in a small 3D view, for items whose icon is their model.
    engine::Ref<engine::ModelPreview> model;
    engine::WiredEvent onPopupClosed;

    void Show(const ItemData& itemData);
    void ClosePopup();
};
