#pragma once
// Turns a button's clicks into the calls wired in content: put it beside a Button and list, in onClick,
// which operations of which behaviours a click runs (the start screen's begin, the result screens'
// next-level, claim, revive and restart choices).
#include "platform/reflect/wired_event.hpp"
#include "platform/scene/behaviour.hpp"

class ButtonCalls : public engine::Behaviour {
    ARENA_BEHAVIOUR(ButtonCalls, engine::Behaviour)
public:
    static void Reflect(engine::TypeBuilder<ButtonCalls>& t);

    engine::WiredEvent onClick;

    void OnCreate() override;
    // What a click does; the button calls it, and so may code.
    void Click();
};
