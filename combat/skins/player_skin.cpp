/*
 * Prepares a skin in two steps and then relays the character's state to it. Creation makes the
 * material, and the first frame looks up the renderer, animator and IK control. Later calls pass
 * their values to whichever of these were found and skip the rest, so animator and IK values sent
 * before the first frame are not kept.
 */
#include "combat/skins/player_skin.hpp"

#include "combat/guns/gun.hpp"

namespace Skins {

void PlayerSkin::Reflect(engine::TypeBuilder<PlayerSkin>& t) {
    t.Field("Head", &PlayerSkin::Head).Field("Crown", &PlayerSkin::Crown);
}

void PlayerSkin::OnCreate() {
    // Each skin draws with its own copy of the body material, so one character's flash stays its own.
    bodyMaterial_ = std::make_shared<SkinMaterial>();
    // Has to follow the material's creation, and has to write the flash colour explicitly, since
    // an unset colour reads as white.
    Reset();
}

void PlayerSkin::OnFirstFrame() {
    SkinnedMeshRenderer = Obj().FindBelow<engine::SkinnedMeshRenderer>();
    animator = Obj().FindBelow<engine::Animator>();
    ikControl = GetBehaviour<IKControl>();
    if (engine::SceneObject* crown = Crown.Get()) {
        if (engine::SceneObject* head = Head.Get()) crown->SetParent(head, /*keepWorldPlacement=*/true);
        // Hidden until SetCrownActive(true); a call made before this frame is overridden here.
        crown->SetActive(false);
    }
}

void PlayerSkin::SetCrownActive(bool value) {
    if (engine::SceneObject* crown = Crown.Get()) crown->SetActive(value);
}

void PlayerSkin::Reset() {
    if (bodyMaterial_) bodyMaterial_->SetColor(kHitFlashProperty, engine::Color{1.0f, 1.0f, 1.0f, 0.0f});
}

void PlayerSkin::UpdateHandsPosition(const Gun* gun) {
    if (IKControl* ik = ikControl.Get()) ik->UpdateHandsPosition(gun);
}

void PlayerSkin::SetMoveSpeed(float moveSpeed) {
    if (engine::Animator* a = animator.Get()) a->SetFloat(animSpeed, moveSpeed);
}

void PlayerSkin::SetMoveDirection(engine::Vec3 direction) {
    // Vec3::Angle answers 0 for a zero direction, which is what a standing character should feed.
    const float angle = engine::Vec3::Angle(Obj().Forward(), engine::Vec3{direction.x, 0.0f, direction.z});
    if (engine::Animator* a = animator.Get()) a->SetFloat(animDirection, angle);
}

void PlayerSkin::LookAt(engine::Vec3 point) {
    const engine::Vec3 own = Obj().Position();
    // From (0, 1, 0), the point (3, 5, 4) becomes (3, 1, 4), so the direction to face is (3, 0,
    // 4).
    const engine::Vec3 level{point.x, own.y, point.z};
    const engine::Vec3 to = level - own;
    // A point straight above or below gives no direction to face, so the rotation stays as it was.
    if (to.SqrLength() > 1e-12f) Obj().SetRotation(engine::Quat::FacingRotation(to));
    if (IKControl* ik = ikControl.Get()) ik->SetTargetLookAtPos(level);
}

void PlayerSkin::PlayDance() {
    dancing_ = true;
    if (IKControl* ik = ikControl.Get()) ik->SetEnabled(false);  // the hands leave the gun
    if (engine::Animator* a = animator.Get()) a->SetBool(animDance, true);
}

void PlayerSkin::PlayeIdle() {
    idle_ = true;
    SetMoveSpeed(0.0f);
    if (engine::Animator* a = animator.Get()) a->SetBool(animIdle, true);
}

}  // namespace Skins
