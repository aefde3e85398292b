#pragma once
// A character's visible body: the root behaviour of a skin template, created under the character by its
// PlayerSkinController. It owns the body material that carries the hit flash, shows or hides the
// leader's crown, and switches the animator between walking, idle and dance.
#include <memory>

#include "combat/skins/skin_material.hpp"
#include "platform/scene/behaviour.hpp"
#include "platform/scene/scene_object.hpp"

namespace Skins {

class PlayerSkin : public engine::Behaviour {
    ARENA_BEHAVIOUR(PlayerSkin, engine::Behaviour)
public:
    static constexpr std::string_view kHitFlashProperty = "_Color2";

    static void Reflect(engine::TypeBuilder<PlayerSkin>& t);

    engine::Ref<engine::SceneObject> Head;
    engine::Ref<engine::SceneObject> Crown;

    void Awake() override;
    void Start() override;

    // The material the hit flash tweens; shared so tweens end when the skin is gone.
    const std::shared_ptr<SkinMaterial>& BodyMaterial() const { return bodyMaterial_; }

    void SetCrownActive(bool value);
    // No hit flash.
    void Reset();
    void PlayDance();
    void PlayeIdle();

    bool Dancing() const { return dancing_; }
    bool Idle() const { return idle_; }

private:
    std::shared_ptr<SkinMaterial> bodyMaterial_;
    bool dancing_ = false;
    bool idle_ = false;
};

}  // namespace Skins
