#pragma once
// A clickable control: a click on it (press and release over it without dragging) raises OnClick while it
// is interactable, both by its own flag and by the canvas groups above it. Content connects the
// editor-wired listeners of a button by subscribing them to OnClick.
#include "platform/core/event.hpp"
#include "platform/scene/behaviour.hpp"
#include "platform/ui/pointer_event.hpp"

namespace engine {

class Button : public Behaviour, public TapListener {
    ARENA_BEHAVIOUR(Button, Behaviour)
public:
    static void Reflect(TypeBuilder<Button>& t) {
        t.Field("interactable", &Button::interactable).Operation("Press", &Button::Press);
    }

    bool interactable = true;
    Event<> OnClick;

    bool Interactable() const { return interactable; }
    void SetInteractable(bool value) { interactable = value; }
    // Own flag, canvas groups, and active and enabled.
    bool IsInteractable() const;
    // Raises OnClick if interactable: what a click does, for the autopilot and for code.
    void Press();

    void OnTap(PointerInfo& data) override;
};

}  // namespace engine
