#pragma once
// Keeps a screen-space interface element over a moving world object. It repositions the element each
// time the interface is drawn (a screen-space canvas, where world units are pixels) and stays where it
// was once the target is gone.
#include "platform/math/vec3.hpp"
#include "platform/reflect/field_type.hpp"
#include "platform/render/camera.hpp"
#include "platform/scene/behaviour.hpp"
#include "platform/scene/scene_object.hpp"

class UiWorldFollow : public engine::Behaviour {
    ARENA_BEHAVIOUR(UiWorldFollow, engine::Behaviour)
public:
    static void Reflect(engine::TypeBuilder<UiWorldFollow>& t);

    void Init(engine::SceneObject* followTarget, engine::Vec3 offset);
    // The main camera, cached while it lives; null when the scene has none.
    engine::Camera* GetCam();
    void UpdateView();

    void OnImmediateUi() override { UpdateView(); }

private:
    engine::Ref<engine::SceneObject> _followTarget;
    engine::Vec3 _followOffset;
    engine::Ref<engine::Camera> _cam;
};
