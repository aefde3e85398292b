#pragma once
// Tutorial overlay: a hand swinging from side to side along an axis.
#include <string>

#include "platform/scene/scene_object.hpp"
#include "platform/ui/text.hpp"
#include "ui/kit/screen_base.hpp"

namespace KelvaneTessal::Core {

class ScreenTutorialSlide : public ScreenBase {
    ARENA_BEHAVIOUR(ScreenTutorialSlide, ScreenBase)
public:
    static void Reflect(engine::TypeBuilder<ScreenTutorialSlide>& t);

    engine::Ref<engine::Text> tutorialText;
    std::string message = "Slide to MOVE";
    engine::Ref<engine::SceneObject> target;
    engine::Vec3 axis{1.0f, 0.0f, 0.0f};
    float speed = 3.0f;
    float amplitude = 100.0f;

    void OnFirstFrame() override;
    void OnFrame() override;

private:
    engine::Vec3 _startPosition;
    engine::Vec3 _endPosition;  // kept with the layout; the swing does not use it
};

}  // namespace KelvaneTessal::Core
