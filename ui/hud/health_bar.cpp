#include "ui/hud/health_bar.hpp"

#include <algorithm>

#include "platform/math/scalar.hpp"
#include "platform/scene/time.hpp"

void HealthBar::Reflect(engine::TypeBuilder<HealthBar>& t) {
    t.Field("ValueProgress", &HealthBar::ValueProgress)
        .Field("ValueProgressBg", &HealthBar::ValueProgressBg)
        .Field("ValueText", &HealthBar::ValueText)
        .Field("Canvas", &HealthBar::Canvas)
        .Field("HideAfterSec", &HealthBar::HideAfterSec)
        .Field("RunSpeed", &HealthBar::RunSpeed)
        .Field("RunWhiteSpeed", &HealthBar::RunWhiteSpeed)
        .Field("MinHideValue", &HealthBar::MinHideValue)
        .Field("RunDelay", &HealthBar::RunDelay);
}

void HealthBar::SetValue(float v) {
    value = std::clamp(v, 0.0f, 1.0f);
    runTimeLeft = RunDelay;
    timeToHideLeft = HideAfterSec;
    settled = false;
}

namespace {
float Approach(float from, float to, float t) {
    return from + (to - from) * std::clamp(t, 0.0f, 1.0f);
}
}  // namespace

void HealthBar::OnFrame() {
    const float dt = engine::Time::FrameStep();
    // A layout may leave any part out; the others still run.
    if (engine::SceneObject* canvas = Canvas.Get()) canvas->SetActive(true);
    timeToHideLeft -= dt;
    if (settled) return;
    // Both bars glide until a frame moves neither; from then on the bar waits for the next value without
    // reaching into its images (every character has one, every frame). A paused frame moves nothing
    // and proves nothing.
    bool changing = false;
    if (engine::Image* front = ValueProgress.Get()) {
        const float was = front->FillAmount();
        const float now = Approach(was, value, dt * RunSpeed);
        front->SetFillAmount(now);
        changing = now != was;
    }
    // The back bar holds after a change, so the lost part stays visible for a moment.
    engine::Image* back = ValueProgressBg.Get();
    if (runTimeLeft > 0.0f) {
        changing = changing || back != nullptr;  // still to set off
    } else if (back) {
        const float was = back->FillAmount();
        const float now = Approach(was, value, dt * RunWhiteSpeed);
        back->SetFillAmount(now);
        changing = changing || now != was;
    }
    runTimeLeft -= dt;
    settled = !changing && dt > 0.0f;
}
