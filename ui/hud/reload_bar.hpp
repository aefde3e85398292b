/*
 * Declares a bar that keeps no value of its own: SetValue writes to the image, which must be set
 * by then.
 */
#pragma once
// A character's reload bar: a fill from 0 to 1.
#include "platform/scene/behaviour.hpp"
#include "platform/scene/scene_object.hpp"
#include "platform/ui/image.hpp"

class ReloadBar : public engine::Behaviour {
    ARENA_BEHAVIOUR(ReloadBar, engine::Behaviour)
public:
    static void Reflect(engine::TypeBuilder<ReloadBar>& t);

    engine::Ref<engine::Image> ValueProgress;
    engine::Ref<engine::SceneObject> Canvas;

    void SetValue(float value);
};
