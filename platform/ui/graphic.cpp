/*
 * Lists the fields that graphics share for reflection, and looks up the sibling rect transform on
 * each call without caching it.
 */
#include "platform/ui/graphic.hpp"

#include "platform/scene/scene_object.hpp"
#include "platform/ui/rect_transform.hpp"

namespace engine {

void Graphic::Reflect(TypeBuilder<Graphic>& t) {
    t.Field("color", &Graphic::color).Field("pressTarget", &Graphic::pressTarget);
}

RectTransform* Graphic::GetRectTransform() const {
    return GetBehaviour<RectTransform>();
}

}  // namespace engine
