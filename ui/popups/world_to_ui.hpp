#pragma once
// Flies a world object to the point in front of the camera that lies under an interface element (on a
// screen-space canvas) and bumps the element on arrival. The object flies as the camera's child, so it
// keeps heading for the element while the camera moves, and stays the camera's child afterwards: the
// caller's callback decides what becomes of it.
#include <functional>
#include <string>

#include "platform/reflect/field_type.hpp"
#include "platform/render/camera.hpp"
#include "platform/scene/behaviour.hpp"
#include "platform/scene/scene_object.hpp"
#include "platform/tween/ease.hpp"

class WorldToUi : public engine::Behaviour {
    ARENA_BEHAVIOUR(WorldToUi, engine::Behaviour)
public:
    static void Reflect(engine::TypeBuilder<WorldToUi>& t);

    std::string id;
    engine::Ref<engine::SceneObject> uiElement;
    float forwardOffset = 15.0f;
    float duration = 0.5f;
    engine::Ease ease = engine::Ease::OutCubic;
    bool doBump = true;

    void OnFirstFrame() override;
    void MoveObject(engine::SceneObject* obj, std::function<void(engine::SceneObject*)> callback);
    // Grows the element by a quarter and back in 0.2 s, restarting from its start scale.
    void Bump();
    engine::Camera* GetCam();

private:
    engine::Ref<engine::Camera> _cam;
    engine::Vec3 _startScale{1.0f, 1.0f, 1.0f};
};
