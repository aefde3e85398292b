#pragma once
// The idle animation of a pickup's visual: bobbing, spinning about its own axes, scaling with the
// distance to the camera and facing the camera. Collection disables it where it stands.
#include "platform/scene/behaviour.hpp"
#include "platform/scene/scene_object.hpp"

class PowerUp : public engine::Behaviour {
    ARENA_BEHAVIOUR(PowerUp, engine::Behaviour)
public:
    static void Reflect(engine::TypeBuilder<PowerUp>& t);

    bool AlwaysFaceCamera = false;
    float frequency = 10.0f;
    float amplitude = 0.3f;
    float rotationSpeed = 0.0f;
    float rotationSpeedX = 0.0f;
    float rotationSpeedZ = 0.0f;
    float rotationOffsetToZ = 0.0f;
    float amplitudeOffsetToZ = 0.0f;
    bool AutoScale = false;
    float MinDistance = 1.0f;
    float MaxDistance = 10.0f;
    float MinScale = 1.5f;
    float MaxScale = 5.0f;

    // The uniform scale for a camera distance (AutoScale): distance mapped onto the scale range, clamped.
    float ScaleForDistance(float distance) const;

    void OnFirstFrame() override;
    void OnFrame() override;
    void OnAfterFrame() override;
    void OnDestroyed() override;

private:
    engine::SceneObject* MainView();

    engine::Ref<engine::SceneObject> camera_;
    float _startY = 0.0f;
    float _startZ = 0.0f;
};
