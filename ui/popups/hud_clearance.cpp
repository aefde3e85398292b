#include "ui/popups/hud_clearance.hpp"

#include <algorithm>

#include "platform/render/camera.hpp"
#include "platform/scene/engine.hpp"

void HudClearance::Reflect(engine::TypeBuilder<HudClearance>& t) {
    t.Field("Source", &HudClearance::Source)
        .Field("TopBand", &HudClearance::TopBand)
        .Field("FadeBand", &HudClearance::FadeBand);
}

float HudClearance::StrengthAt(float fromTop) const {
    if (FadeBand <= 0.0f) return fromTop < TopBand ? 0.0f : 1.0f;
    return std::clamp((fromTop - TopBand) / FadeBand, 0.0f, 1.0f);
}

void HudClearance::OnAfterFrame() {
    // Only the picture reads the drawn colour: with no camera drawing (a headless run) there is nothing
    // to keep clear, and the popup is not even looked at.
    const engine::Camera* camera = engine::Camera::Main();
    if (!camera || engine::Engine::Current().Sight().SeesNothing()) return;
    Popup* popup = Source.Get();
    engine::TextMesh* mesh = popup ? popup->TextMesh.Get() : nullptr;
    if (!mesh) return;
    const engine::Vec3 at = camera->WorldToViewport(mesh->Obj().Position());
    engine::Color color = popup->TextColor();
    if (at.z > 0.0f) color.a *= StrengthAt(1.0f - at.y);
    mesh->SetColor(color);
}
