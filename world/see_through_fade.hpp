#pragma once
// On the main camera: walls and obstacles that stand between the camera and the user's character fade
// to see-through, and come back once the line is clear, so the player never loses sight of themselves.
// The user's character is the active object tagged "Player"; the line runs to its chest. Runs after the
// camera has taken its placement for the frame (put it after the camera brain on the same object).
#include <array>
#include <cstddef>
#include <string>

#include "platform/reflect/layer_mask.hpp"
#include "platform/render/renderer.hpp"
#include "platform/scene/behaviour.hpp"

class SeeThroughFade : public engine::Behaviour {
    ARENA_BEHAVIOUR(SeeThroughFade, engine::Behaviour)
public:
    static void Reflect(engine::TypeBuilder<SeeThroughFade>& t);

    engine::LayerMask ObstacleMask;
    float FadedAlpha = 0.3f;
    float FadeSeconds = 0.2f;  // real time, so slow motion does not hold a wall in front of the player
    float TargetHeight = 1.2f;

    // How see-through `renderer` is drawn now: 1 when it is not faded.
    float AlphaOf(const engine::Renderer& renderer) const;

    void OnAfterFrame() override;

private:
    static constexpr size_t kMaxFaded = 24;  // more than ever stand in one line; the rest stay solid
    struct Faded {
        engine::Ref<engine::Renderer> renderer;
        std::string shader;  // the material's own, put back when the fade is undone
        float baseAlpha = 1.0f;
        float alpha = 1.0f;  // 1 = solid
        bool blocking = false;
    };

    void Block(engine::Renderer& renderer);
    void Apply(Faded& f);

    engine::Ref<engine::SceneObject> target_;
    std::array<Faded, kMaxFaded> faded_{};
    size_t count_ = 0;
};
