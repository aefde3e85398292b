#include "combat/skins/player_skin.hpp"

namespace Skins {

void PlayerSkin::Reflect(engine::TypeBuilder<PlayerSkin>& t) {
    t.Field("Head", &PlayerSkin::Head).Field("Crown", &PlayerSkin::Crown);
}

void PlayerSkin::Awake() {
    // Each skin draws with its own copy of the body material, so one character's flash stays its own.
    bodyMaterial_ = std::make_shared<SkinMaterial>();
    Reset();
}

void PlayerSkin::Start() {
    if (engine::SceneObject* crown = Crown.Get()) {
        if (engine::SceneObject* head = Head.Get()) crown->SetParent(head, /*keepWorldPlacement=*/true);
        crown->SetActive(false);
    }
}

void PlayerSkin::SetCrownActive(bool value) {
    if (engine::SceneObject* crown = Crown.Get()) crown->SetActive(value);
}

void PlayerSkin::Reset() {
    if (bodyMaterial_) bodyMaterial_->SetColor(kHitFlashProperty, engine::Color{1.0f, 1.0f, 1.0f, 0.0f});
}

void PlayerSkin::PlayDance() {
    dancing_ = true;
}

void PlayerSkin::PlayeIdle() {
    idle_ = true;
}

}  // namespace Skins
