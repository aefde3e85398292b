/*
 * Forwards presses of the engine button on the same object to the reflected onClick calls; without
 * such a button, only Click itself fires them.
 */
#include "core/button_calls.hpp"

#include "platform/scene/scene_object.hpp"
#include "platform/ui/button.hpp"

void ButtonCalls::Reflect(engine::TypeBuilder<ButtonCalls>& t) {
    t.Field("onClick", &ButtonCalls::onClick).Operation("Click", &ButtonCalls::Click);
}

void ButtonCalls::OnCreate() {
    if (auto* button = Obj().GetBehaviour<engine::Button>())
        button->OnClick.Subscribe(this, &ButtonCalls::Click);
}

void ButtonCalls::Click() {
    onClick.Invoke();
}
