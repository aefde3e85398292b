#pragma once
// A sight line from a gun's barrel, four units along where it points.
#include "platform/core/object.hpp"
#include "platform/scene/behaviour.hpp"

namespace engine {
class LineRenderer;
class SceneObject;
}  // namespace engine

class Laser : public engine::Behaviour {
    ARENA_BEHAVIOUR(Laser, engine::Behaviour)
public:
    static void Reflect(engine::TypeBuilder<Laser>& t) { t.Field("Barrel", &Laser::Barrel); }

    engine::Ref<engine::SceneObject> Barrel;

    void OnFirstFrame() override;
    void OnFrame() override;

    static constexpr float kLength = 4.0f;

private:
    engine::Ref<engine::LineRenderer> line;
};
