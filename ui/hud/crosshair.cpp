/*
 * Drives two short tweened effects on the crosshair. Blink enlarges the crosshair's image and
 * lights the flash image, then lets both return; Hit restarts the stretch and fade of the images
 * below the hit marker. Both kill running tweens and reset the starting values first, so rapid
 * calls restart an effect instead of stacking it. The first frame records the resting scale that
 * Blink returns to.
 */
#include "ui/hud/crosshair.hpp"

#include <vector>

#include "platform/tween/tween_manager.hpp"
#include "platform/ui/ui_tweens.hpp"

void Crosshair::Reflect(engine::TypeBuilder<Crosshair>& t) {
    t.Field("HitMarker", &Crosshair::HitMarker)
        .Field("HitSprite", &Crosshair::HitSprite)
        .Field("BumpScale", &Crosshair::BumpScale)
        .Operation("Blink", &Crosshair::Blink)
        .Operation("Hit", &Crosshair::Hit);
}

void Crosshair::OnFirstFrame() {
    sprite = GetBehaviour<engine::Image>();
    if (engine::SceneObject* marker = HitMarker.Get()) {
        // The first hit comes in the thick of a fight: the list of markers gets its room now.
        marker->FindAllBelow(markers_);
        markers_.clear();
        marker->SetActive(false);
    }
    // Only x is kept and Blink applies it to all axes, so the crosshair is expected to have a
    // uniform scale.
    if (engine::Image* own = sprite.Get()) startScale = own->Obj().LocalScale().x;
    // White with zero alpha: the flash stays invisible until Blink raises the alpha.
    if (engine::Image* flash = HitSprite.Get()) flash->SetColor({1.0f, 1.0f, 1.0f, 0.0f});
}

void Crosshair::Blink() {
    engine::TweenManager& tweens = engine::TweenManager::Get();
    if (engine::Image* own = sprite.Get()) {
        engine::SceneObject& shape = own->Obj();
        // An older tween left running would go on writing the scale against the new one.
        tweens.Kill(&shape);
        shape.SetLocalScale({BumpScale, BumpScale, BumpScale});
        tweens.Scale(shape, startScale, 0.14f).SetEase(engine::Ease::InCubic);
    }
    if (engine::Image* flash = HitSprite.Get()) {
        tweens.Kill(flash);
        flash->SetColor({1.0f, 1.0f, 1.0f, 1.0f});
        engine::TweenGraphicColor(tweens, *flash, {1.0f, 1.0f, 1.0f, 0.0f}, 0.2f);
    }
}

void Crosshair::Hit() {
    engine::TweenManager& tweens = engine::TweenManager::Get();
    if (!HitMarker) return;
    // Nothing here switches the marker off again; after a hit its images stay active and are
    // hidden by their fade to zero alpha.
    HitMarker->SetActive(true);
    markers_.clear();
    HitMarker->FindAllBelow(markers_);
    for (engine::Image* marker : markers_) {
        engine::SceneObject& o = marker->Obj();
        // The stretch runs on the scene object and the fade on the image, so each target needs its
        // own kill.
        tweens.Kill(&o);
        tweens.Kill(marker);
        marker->SetColor(engine::Color::White());
        o.SetLocalScale({1.0f, 1.0f, 1.0f});
        tweens.ScaleAxis(o, engine::Axis::X, 2.0f, 0.14f).SetEase(engine::Ease::InOutBack);
        // Full brightness holds for 0.1 seconds and the fade ends at 0.17, just after the stretch
        // finishes at 0.14.
        engine::FadeGraphic(tweens, *marker, 0.0f, 0.07f).SetDelay(0.1f);
    }
}
