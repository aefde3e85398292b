#pragma once
// Fades the loading panel in the first time it is shown: transparent for a second, then in over half a
// second, so a quick load never flashes it.
#include "platform/scene/behaviour.hpp"
#include "platform/ui/canvas_group.hpp"

namespace KelvaneTessal::Core {

class LoadingScreen : public engine::Behaviour {
    ARENA_BEHAVIOUR(LoadingScreen, engine::Behaviour)
public:
    static void Reflect(engine::TypeBuilder<LoadingScreen>& t);

    engine::Ref<engine::CanvasGroup> screenBase;

    void OnFirstFrame() override;
};

}  // namespace KelvaneTessal::Core
