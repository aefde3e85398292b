#pragma once
// A screen of the queued family: showing or hiding it sets its object's active flag and then tells its
// listeners, which is how a ScreenManager learns that the current screen has gone.
#include <cstdint>
#include <string>

#include "platform/core/event.hpp"
#include "platform/scene/behaviour.hpp"

class ScreenBase : public engine::Behaviour {
    ARENA_BEHAVIOUR(ScreenBase, engine::Behaviour)
public:
    static void Reflect(engine::TypeBuilder<ScreenBase>& t);

    ScreenBase();

    // Raised after the screen became active / inactive.
    engine::Event<> OnShow;
    engine::Event<> OnHide;
    std::string screenName = "defaultName";
    int32_t priority = 100;

    virtual void Show();
    virtual void Hide();
};
