/*
 * Sets one of two colours on the renderer's material whenever game time reaches nextSwitch, then
 * flips State for the next turn. Without a renderer it does nothing.
 */
#include "world/effects/material_blink.hpp"

#include "platform/render/material.hpp"
#include "platform/render/renderer.hpp"
#include "platform/scene/time.hpp"

void MaterialBlink::Reflect(engine::TypeBuilder<MaterialBlink>& t) {
    t.Field("State", &MaterialBlink::State)
        .Field("OnDuration", &MaterialBlink::OnDuration)
        .Field("OffDuration", &MaterialBlink::OffDuration)
        .Field("ColorProperty", &MaterialBlink::ColorProperty)
        .Field("OnColor", &MaterialBlink::OnColor)
        .Field("OffColor", &MaterialBlink::OffColor);
}

void MaterialBlink::OnFirstFrame() {
    if (auto* r = GetBehaviour<engine::Renderer>()) mat = &r->GetMaterial();
    // Due at once, so the first colour appears without a wait.
    nextSwitch = engine::Time::GameTime();
}

void MaterialBlink::OnFrame() {
    if (!mat || engine::Time::GameTime() < nextSwitch) return;
    const bool on = State;
    mat->SetColor(ColorProperty, on ? OnColor : OffColor);
    State = !State;
    // Added to the planned time, not the current one, so a late frame does not shift the rhythm.
    nextSwitch += on ? OffDuration : OnDuration;
}
