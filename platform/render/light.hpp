#pragma once
// The scene's one directional light: shines along its object's forward, with an ambient term that lights
// every surface evenly. Without one the renderer uses a soft light from above and in front.
#include "platform/math/color.hpp"
#include "platform/scene/behaviour.hpp"

namespace engine {

class DirectionalLight : public Behaviour {
    ARENA_BEHAVIOUR(DirectionalLight, Behaviour)
public:
    static void Reflect(TypeBuilder<DirectionalLight>& t) {
        t.Field("Color", &DirectionalLight::LightColor)
            .Field("Intensity", &DirectionalLight::Intensity)
            .Field("Ambient", &DirectionalLight::Ambient);
    }

    Color LightColor = Color::White();
    float Intensity = 1.0f;
    Color Ambient{0.45f, 0.45f, 0.5f, 1.0f};
};

}  // namespace engine
