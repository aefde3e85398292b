#include "platform/ui/button.hpp"

#include "platform/scene/scene_object.hpp"
#include "platform/ui/canvas_group.hpp"

namespace engine {

bool Button::IsInteractable() const {
    return interactable && IsActiveAndEnabled() && CanvasGroup::Effective(Obj()).interactable;
}

void Button::Press() {
    if (IsInteractable()) OnClick.Raise();
}

void Button::OnPointerClick(PointerEventData& /*data*/) {
    Press();
}

}  // namespace engine
