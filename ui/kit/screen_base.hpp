#pragma once
// Base of the UI kit's screens: showing and hiding one is setting its own object active or inactive, so a
// hidden screen's animations and countdowns do not run.
#include "platform/scene/behaviour.hpp"

namespace KelvaneTessal::Core {

class ScreenBase : public engine::Behaviour {
    // Qualified, so that its type name stays apart from the queued screens' ScreenBase.
    ARENA_BEHAVIOUR(KelvaneTessal::Core::ScreenBase, engine::Behaviour)
public:
    static void Reflect(engine::TypeBuilder<ScreenBase>& t);

    virtual void Show();
    virtual void Hide();
};

}  // namespace KelvaneTessal::Core
