/*
 * Copies an item's name, icon region and model out of its definition; without an icon sprite,
 * hasIcon stays false and the icon fields keep their defaults.
 */
#include "progress/unlock/item_look.hpp"

#include "progress/items/item_data.hpp"

ItemLook ItemLook::Of(const ItemData& item) {
    ItemLook look;
    look.name = item.itemName;
    if (const engine::Sprite* s = item.icon.Get()) {
        look.hasIcon = true;
        look.iconTexture = s->texture;
        look.iconRect = engine::Rect{s->position.x, s->position.y, s->size.x, s->size.y};
        look.iconPivot = s->pivot;
    }
    look.model = item.prefab.Shared();
    return look;
}
