#pragma once
// A character's health bar: the front bar glides to the new value at once, the back bar holds for a
// moment after a change and then catches up faster, so a hit shows how much was lost.
#include "platform/scene/behaviour.hpp"
#include "platform/scene/scene_object.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/text.hpp"

class HealthBar : public engine::Behaviour {
    ARENA_BEHAVIOUR(HealthBar, engine::Behaviour)
public:
    static void Reflect(engine::TypeBuilder<HealthBar>& t);

    engine::Ref<engine::Image> ValueProgress;
    engine::Ref<engine::Image> ValueProgressBg;
    engine::Ref<engine::Text> ValueText;  // not written by the bar
    engine::Ref<engine::SceneObject> Canvas;
    float HideAfterSec = 2.0f;  // kept with the layout; the bar stays shown
    float RunSpeed = 4.0f;
    float RunWhiteSpeed = 10.0f;
    float MinHideValue = 0.3f;  // kept with the layout; the bar stays shown
    float RunDelay = 0.4f;

    // The health fraction, clamped to [0, 1].
    void SetValue(float value);
    float Value() const { return value; }

    void OnFrame() override;

private:
    float runTimeLeft = 0.0f;
    float timeToHideLeft = 0.0f;
    float value = 0.0f;
    bool settled = false;  // neither bar moved in the last frame and no value came since
};
