#pragma once
// What the unlock popup shows of an item, in plain values: the item definitions and the interface each
// have their own sprite type, so the popup reads the item through this one door.
#include <memory>
#include <string>

#include "platform/math/rect.hpp"
#include "platform/math/vec2.hpp"

class ItemData;
namespace engine {
class ObjectTemplate;
}

struct ItemLook {
    std::string name;
    bool hasIcon = false;
    std::string iconTexture;
    engine::Rect iconRect;  // pixels of the texture
    engine::Vec2 iconPivot{0.5f, 0.5f};
    // The item's model, shown in a 3D preview where there is no icon picture to draw.
    std::shared_ptr<engine::ObjectTemplate> model;

    static ItemLook Of(const ItemData& item);
};
