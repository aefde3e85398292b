#include "platform/ui/button.hpp"

#include "platform/scene/scene_object.hpp"
#include "platform/ui/canvas_group.hpp"

namespace engine {

bool Button::IsInteractable() const {
    return interactable && IsLive() && CanvasGroup::Effective(Obj()).interactable;
}

void Button::Press() {
    if (IsInteractable()) OnClick.Raise();
}

void Button::OnTap(PointerInfo& /*data*/) {
    Press();
}

}  // namespace engine
