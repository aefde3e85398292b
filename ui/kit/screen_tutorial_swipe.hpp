#pragma once
// Tutorial overlay: a finger stroking along a direction, resting at the end, then starting over.
#include <string>

#include "platform/scene/scene_object.hpp"
#include "platform/ui/text.hpp"
#include "ui/kit/screen_base.hpp"

namespace KelvaneTessal::Core {

class ScreenTutorialSwipe : public ScreenBase {
    ARENA_BEHAVIOUR(ScreenTutorialSwipe, ScreenBase)
public:
    static void Reflect(engine::TypeBuilder<ScreenTutorialSwipe>& t);

    engine::Ref<engine::Text> tutorialText;
    std::string message = "Swipe to MOVE";
    engine::Ref<engine::SceneObject> target;
    engine::Vec3 direction{1.0f, 0.0f, 0.0f};
    float amplitude = 100.0f;
    float duration = 0.5f;
    float delay = 1.0f;

    void OnFirstFrame() override;
    void OnFrame() override;

private:
    engine::Vec3 _startPosition;
    engine::Vec3 _endPosition;
    float _countdown = 0.0f;
};

}  // namespace KelvaneTessal::Core
