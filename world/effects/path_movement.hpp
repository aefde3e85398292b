#pragma once
// Runs an interface element along a figure-eight about its anchor (a hint of where to drag).
#include "platform/core/object.hpp"
#include "platform/scene/behaviour.hpp"

namespace engine {
class RectTransform;
}

class PathMovement : public engine::Behaviour {
    ARENA_BEHAVIOUR(PathMovement, engine::Behaviour)
public:
    static void Reflect(engine::TypeBuilder<PathMovement>& t);

    float radius = 100.0f;
    float speed = 1.0f;

    void OnFirstFrame() override;
    void OnFrame() override;

private:
    engine::Ref<engine::RectTransform> _rect;
};
