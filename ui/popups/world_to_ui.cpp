/*
 * Converts an interface element's screen position into a camera-local point and tweens an object
 * there, then bumps the element and hands the object to the callback. OnFirstFrame records the
 * element's scale, which each later Bump restores before it grows.
 */
#include "ui/popups/world_to_ui.hpp"

#include "platform/core/log.hpp"
#include "platform/scene/engine.hpp"
#include "platform/tween/tween_manager.hpp"

void WorldToUi::Reflect(engine::TypeBuilder<WorldToUi>& t) {
    t.Field("id", &WorldToUi::id)
        .Field("uiElement", &WorldToUi::uiElement)
        .Field("forwardOffset", &WorldToUi::forwardOffset)
        .Field("duration", &WorldToUi::duration)
        .Field("ease", &WorldToUi::ease)
        .Field("doBump", &WorldToUi::doBump);
}

void WorldToUi::OnFirstFrame() {
    if (engine::SceneObject* element = uiElement.Get()) _startScale = element->LocalScale();
    _cam = engine::Camera::Main();
}

engine::Camera* WorldToUi::GetCam() {
    if (!_cam) _cam = engine::Camera::Main();
    return _cam.Get();
}

void WorldToUi::MoveObject(engine::SceneObject* obj, std::function<void(engine::SceneObject*)> callback) {
    engine::Camera* cam = GetCam();
    engine::SceneObject* element = uiElement.Get();
    auto* tweens = engine::Engine::Current().FindModule<engine::TweenManager>();
    // Everything is checked before anything changes, so a refused call leaves the object where it
    // was and does not run the callback.
    if (obj == nullptr || cam == nullptr || element == nullptr || tweens == nullptr) {
        engine::Log::Warning("WorldToUi on '" + Obj().Name() + "': " +
                             (obj == nullptr       ? "no object to move"
                              : cam == nullptr     ? "no main camera"
                              : element == nullptr ? "no uiElement set"
                                                   : "no tween manager"));
        return;
    }
    // Keeping the world placement stops the object from jumping as it changes parent; the tween
    // then works in camera space.
    obj->SetParent(&cam->Obj(), /*keepWorldPlacement=*/true);
    const engine::Vec3 world =
        cam->ScreenToWorld(element->Position() + engine::Vec3{0.0f, 0.0f, forwardOffset});
    const engine::Vec3 local = cam->Obj().PointToLocal(world);
    // Checked references instead of raw pointers, since either object may be destroyed during the
    // flight.
    engine::Ref<WorldToUi> self(this);
    engine::Ref<engine::SceneObject> flown(obj);
    tweens->MoveLocal(*obj, local, duration)
        .SetEase(ease)
        .OnComplete([self, flown, callback = std::move(callback)] {
            WorldToUi* me = self.Get();
            if (me != nullptr && me->doBump) me->Bump();
            // Runs even if this component has gone; only the bump depends on it.
            if (callback) callback(flown.Get());
        });
}

void WorldToUi::Bump() {
    engine::SceneObject* element = uiElement.Get();
    auto* tweens = engine::Engine::Current().FindModule<engine::TweenManager>();
    if (element == nullptr || tweens == nullptr) return;
    // Ends a bump still in progress; with the reset below, quick arrivals cannot compound the
    // growth.
    tweens->Kill(element);
    element->SetLocalScale(_startScale);
    tweens->Scale(*element, _startScale * 1.25f, 0.1f).SetLoops(2, engine::LoopType::Yoyo);
}
