/*
 * Turns a tap or a direct call to Press into a click, if the button is interactable at that
 * moment, with its own listeners told before the pointer router's.
 */
#include "platform/ui/button.hpp"

#include "platform/scene/engine.hpp"
#include "platform/scene/scene_object.hpp"
#include "platform/ui/canvas_group.hpp"
#include "platform/ui/pointer_router.hpp"

namespace engine {

bool Button::IsInteractable() const {
    return interactable && IsLive() && CanvasGroup::Effective(Obj()).interactable;
}

void Button::Press() {
    if (!IsInteractable()) return;
    OnClick.Raise();
    // Lets a button work without a running engine or router.
    if (Engine::HasCurrent())
        if (auto* events = Engine::Current().FindModule<PointerRouter>()) events->OnButtonPressed.Raise();
}

void Button::OnTap(PointerInfo& /*data*/) {
    Press();
}

}  // namespace engine
