/*
 * The target must carry a RectTransform, which the first frame looks up and each later frame
 * moves; radius and speed are read anew every frame.
 */
#pragma once
// Tutorial overlay: a hand tracing a figure-eight lying on its side.
#include <string>

#include "platform/scene/scene_object.hpp"
#include "platform/ui/rect_transform.hpp"
#include "platform/ui/text.hpp"
#include "ui/kit/screen_base.hpp"

namespace KelvaneTessal::Core {

class ScreenTutorialSwerve : public ScreenBase {
    ARENA_BEHAVIOUR(ScreenTutorialSwerve, ScreenBase)
public:
    static void Reflect(engine::TypeBuilder<ScreenTutorialSwerve>& t);

    engine::Ref<engine::Text> tutorialText;
    std::string message = "Slide to MOVE";
    engine::Ref<engine::SceneObject> target;
    float radius = 100.0f;
    // Radians of the path per second: at 1 a full lap takes about 6.28 seconds.
    float speed = 1.0f;

    void OnFirstFrame() override;
    void OnFrame() override;

private:
    engine::Ref<engine::RectTransform> _rect;
    engine::Vec2 _startPosition;
};

}  // namespace KelvaneTessal::Core
