/*
 * Gives a floating text its life cycle: it hops by an offset, rests where it landed, then is
 * destroyed. The first frame starts the hop, and each stage is launched by the end of the one
 * before. Text and colour are kept here and passed on to the mesh when there is one.
 */
#include "combat/popups/popup.hpp"

#include "platform/scene/engine.hpp"
#include "platform/scene/scene_object.hpp"
#include "platform/tween/tween_manager.hpp"

void Popup::Reflect(engine::TypeBuilder<Popup>& t) {
    t.Field("ExtraY", &Popup::ExtraY)
        .Field("Duration", &Popup::Duration)
        .Field("FloatDuration", &Popup::FloatDuration)
        .Field("JumpPower", &Popup::JumpPower)
        .Field("TextMesh", &Popup::TextMesh);
}

void Popup::SetText(std::string text) {
    text_ = std::move(text);
    if (engine::TextMesh* mesh = TextMesh.Get()) mesh->SetText(text_);
}

void Popup::SetColor(engine::Color color) {
    color_ = color;
    if (engine::TextMesh* mesh = TextMesh.Get()) mesh->SetColor(color_);
}

bool Popup::ResetForReuse() {
    // Drops the previous use's text and colour from the stored state, so they do not carry over
    // into the next one.
    text_.clear();
    color_ = engine::Color::White();
    return true;
}

void Popup::OnFirstFrame() {
    Hop(engine::Vec3{0.0f, ExtraY, 0.0f});
}

void Popup::Hop(engine::Vec3 offset) {
    auto* tweens = engine::Engine::Current().FindModule<engine::TweenManager>();
    if (!tweens) return;
    // The callbacks hold a reference instead of a bare pointer, because the popup may be gone
    // before they run.
    engine::Ref<engine::SceneObject> self(&Obj());
    const float stay = FloatDuration;
    tweens->Jump(Obj(), Obj().Position() + offset, JumpPower, 1, Duration).OnComplete([self, stay] {
        if (auto* tweens = engine::Engine::Current().FindModule<engine::TweenManager>()) {
            // With the defaults, a popup hops for 0.5 seconds and rests for 2, so it goes about
            // 2.5 seconds after it started.
            tweens->DelayedCall(stay, [self] {
                if (engine::SceneObject* o = self.Get()) engine::Destroy(o);
            });
        }
    });
}
