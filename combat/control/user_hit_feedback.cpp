/*
 * Turns changes in one character's health and the hits it lands into feedback for the user.
 * OnFirstFrame notes the starting health and subscribes to delivered damage; from then on OnFrame
 * detects hits taken by comparing health between frames, while the crosshair answers hits
 * delivered.
 */
#include "combat/control/user_hit_feedback.hpp"

#include "combat/player.hpp"
#include "combat/skins/player_skin.hpp"
#include "combat/skins/skin_material.hpp"
#include "platform/camera/camera_brain.hpp"
#include "platform/render/camera.hpp"
#include "platform/scene/engine.hpp"
#include "platform/tween/tween_manager.hpp"
#include "ui/hud/crosshair.hpp"

void UserHitFeedback::Reflect(engine::TypeBuilder<UserHitFeedback>& t) {
    t.Field("ShakeAmplitude", &UserHitFeedback::ShakeAmplitude)
        .Field("ShakeSeconds", &UserHitFeedback::ShakeSeconds)
        .Field("FlashColor", &UserHitFeedback::FlashColor)
        .Field("FlashSeconds", &UserHitFeedback::FlashSeconds);
}

void UserHitFeedback::OnFirstFrame() {
    Player* player = GetBehaviour<Player>();
    if (!player) return;
    player_ = player;
    lastHealth_ = player->CurrentHealth;
    player->OnDamageDelivered.Subscribe(this, &UserHitFeedback::OnDamageDelivered);
}

void UserHitFeedback::OnFrame() {
    Player* player = player_.Get();
    if (!player) return;
    // Health only falls by a hit; heals and revivals just move the mark.
    if (player->CurrentHealth < lastHealth_ && !player->IsDead) Taken();
    // Updated once a frame, so two hits between frames, say 100 to 80 to 60, give a single Taken.
    lastHealth_ = player->CurrentHealth;
}

void UserHitFeedback::OnDamageDelivered(Player* /*enemy*/) {
    Player* player = player_.Get();
    if (::Crosshair* crosshair = player ? player->Crosshair.Get() : nullptr) {
        crosshair->Blink();
        crosshair->Hit();
    }
}

void UserHitFeedback::Taken() {
    ++hitsTaken_;
    if (engine::Camera* camera = engine::Camera::Main())
        if (auto* brain = camera->GetBehaviour<engine::CameraBrain>())
            brain->Shake(ShakeAmplitude, ShakeSeconds);
    auto* skin = Obj().FindBelow<Skins::PlayerSkin>();
    // The shake and the count are already done here, so a character without a skin material misses
    // only the flash.
    if (!skin || !skin->BodyMaterial()) return;
    std::shared_ptr<engine::TweenTarget> material = skin->BodyMaterial();
    auto* tweens = engine::Engine::Current().FindModule<engine::TweenManager>();
    // Stops tweens already running on this material, so that the fade from an earlier hit does not
    // write over the new flash.
    if (tweens) tweens->Kill(material.get());
    // Set before the tween is made, so the fade starts from the full colour; red, green and blue
    // stay put and only alpha runs down to 0.
    skin->BodyMaterial()->SetColor(Skins::PlayerSkin::kHitFlashProperty, FlashColor);
    if (tweens)
        tweens
            ->TweenColor(material, Skins::PlayerSkin::kHitFlashProperty,
                         {FlashColor.r, FlashColor.g, FlashColor.b, 0.0f}, FlashSeconds)
            .SetEase(engine::Ease::OutCubic);
}
