/*
 * Starts two independent tweens on the first frame: the growth finishes at half time while the
 * height move carries on.
 */
#include "ui/popups/popup_fx.hpp"

#include "platform/scene/engine.hpp"
#include "platform/tween/tween_manager.hpp"

void PopupFx::Reflect(engine::TypeBuilder<PopupFx>& t) {
    t.Field("Duration", &PopupFx::Duration)
        .Field("OffsetY", &PopupFx::OffsetY)
        .Field("Scale", &PopupFx::Scale);
}

void PopupFx::OnFirstFrame() {
    // Set before the lookup, so without a tween manager it stays at zero size.
    Obj().SetLocalScale(engine::Vec3{});
    auto* tweens = engine::Engine::Current().FindModule<engine::TweenManager>();
    if (tweens == nullptr) return;
    tweens->MoveAxis(Obj(), engine::Axis::Y, OffsetY, Duration);
    tweens->Scale(Obj(), Scale, Duration * 0.5f).SetEase(engine::Ease::InOutBack);
}
