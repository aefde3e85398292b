/*
 * Shows how near a gun is as a partly filled icon and a percentage, then offers the next button
 * after a pause. Callers run Setup first, to hide the button, then SetPercent, then
 * CheckIfUnlocked. That last call either plays the reveal or skips it, and both ways go on through
 * FinalizeShow to Finalize.
 */
#include "progress/unlock/unlock_screen.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/scene/engine.hpp"
#include "platform/scene/scene_object.hpp"
#include "platform/tween/tween_manager.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/rect_transform.hpp"
#include "platform/ui/text.hpp"
#include "ui/kit/tessal_manager.hpp"

void UnlockScreen::Reflect(engine::TypeBuilder<UnlockScreen>& t) {
    t.Field("iconImage", &UnlockScreen::iconImage)
        .Field("iconImageOutlined", &UnlockScreen::iconImageOutlined)
        .Field("textPercent", &UnlockScreen::textPercent)
        .Field("unlockedObject", &UnlockScreen::unlockedObject)
        .Field("shade", &UnlockScreen::shade)
        .Field("nextButton", &UnlockScreen::nextButton)
        .Operation("Setup", &UnlockScreen::Setup)
        .Operation("SetPercent", &UnlockScreen::SetPercent)
        .Operation("CheckIfUnlocked", &UnlockScreen::CheckIfUnlocked)
        .Operation("FinalizeShow", &UnlockScreen::FinalizeShow)
        .Operation("Finalize", &UnlockScreen::Finalize)
        .Operation("Hide", &UnlockScreen::Hide);
}

void UnlockScreen::OnFirstFrame() {
    Hide();
}

void UnlockScreen::Hide() {
    if (shade) shade->Obj().SetActive(false);
    Obj().SetActive(false);
}

void UnlockScreen::Setup() {
    if (shade) shade->Obj().SetActive(false);
    if (nextButton) nextButton->SetActive(false);
}

// A value of 0.754 fills the icon to 0.754 and reads "75%"; 1.3 is clamped and reads "100%".
void UnlockScreen::SetPercent(float v) {
    v = std::clamp(v, 0.0f, 1.0f);
    if (iconImage) iconImage->SetFillAmount(v);
    // At most "100", so no group separator is ever needed.
    if (textPercent) textPercent->SetText(std::to_string(std::lround(v * 100.0f)) + "%");
}

void UnlockScreen::CheckIfUnlocked(bool isUnlocked) {
    // Without a reveal object to animate, even an unlocked gun goes straight to the next button,
    // so the screen can still be closed.
    if (!isUnlocked || !unlockedObject) {
        FinalizeShow();
        return;
    }
    engine::SceneObject& revealed = unlockedObject->Obj();
    // Read before the tween touches the scale, since this is the size it must end on.
    const engine::Vec3 target = revealed.LocalScale();
    // The callbacks run later, when the screen or the object may be gone, so they capture
    // references they can test instead of raw pointers.
    engine::Ref<UnlockScreen> self(this);
    engine::Ref<engine::SceneObject> shown(&revealed);
    auto& tweens = engine::TweenManager::Get();
    tweens.Scale(revealed, target, kRevealSeconds)
        .From(engine::Vec3::One() * kRevealFromScale)
        .SetDelay(kRevealDelay)
        .SetEase(engine::Ease::InCubic)
        .OnStart([shown] {
            if (shown) shown->SetActive(true);
        })
        .OnComplete([self] {
            if (!self) return;
            if (auto* ui = engine::FindFirst<KelvaneTessal::Core::TessalManager>()) ui->Confetti();
            // Called from the completion callback, so the button's pause begins only once the
            // scaling has finished.
            self->FinalizeShow();
        });
}

void UnlockScreen::FinalizeShow() {
    // Returns at once; the routine waits across frames and then calls Finalize.
    StartRoutine(ShowNextButtonLater());
}

engine::FrameRoutine UnlockScreen::ShowNextButtonLater() {
    co_await engine::WaitRealSeconds{kNextButtonPause};
    Finalize();
}

// Shows the button with no pause of its own, so calling it directly skips the wait.
void UnlockScreen::Finalize() {
    if (nextButton) nextButton->SetActive(true);
}
