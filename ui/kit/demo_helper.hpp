#pragma once
// The UI kit's demo buttons: show a message or a tutorial through the UI root.
#include <string>

#include "platform/scene/behaviour.hpp"

namespace KelvaneTessal::Core {

class DemoHelper : public engine::Behaviour {
    ARENA_BEHAVIOUR(DemoHelper, engine::Behaviour)
public:
    static void Reflect(engine::TypeBuilder<DemoHelper>& t);

    void ShowMessageAlways(std::string message);
    void ShowMessage2s(std::string message);
    void ShowSlideTutorial();
    void ShowSwipeTutorial();
    void ShowSwerveTutorial();
};

}  // namespace KelvaneTessal::Core
