#include "platform/ui/button.hpp"

#include "platform/scene/engine.hpp"
#include "platform/scene/scene_object.hpp"
#include "platform/ui/canvas_group.hpp"
#include "platform/ui/event_system.hpp"

namespace engine {

bool Button::IsInteractable() const {
    return interactable && IsActiveAndEnabled() && CanvasGroup::Effective(Obj()).interactable;
}

void Button::Press() {
    if (!IsInteractable()) return;
    OnClick.Raise();
    if (Engine::HasCurrent())
        if (auto* events = Engine::Current().FindModule<EventSystem>()) events->OnButtonPressed.Raise();
}

void Button::OnPointerClick(PointerEventData& /*data*/) {
    Press();
}

}  // namespace engine
