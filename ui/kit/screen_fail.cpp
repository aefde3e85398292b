/*
 * Show(level) refills the claim window, and OnFrame drains it, deriving the fill, the text and the
 * end of the button from the one value claimTimeLeft.
 */
#include "ui/kit/screen_fail.hpp"

#include <algorithm>
#include <cmath>

#include "platform/scene/time.hpp"
#include "platform/text/number_text.hpp"

namespace KelvaneTessal::Core {

void ScreenFail::Reflect(engine::TypeBuilder<ScreenFail>& t) {
    t.Field("LevelText", &ScreenFail::LevelText)
        .Field("TimerImage", &ScreenFail::TimerImage)
        .Field("TimerText", &ScreenFail::TimerText)
        .Field("ButtonClaim", &ScreenFail::ButtonClaim)
        .Field("ButtonSkip", &ScreenFail::ButtonSkip)
        .Field("TimeToClaim", &ScreenFail::TimeToClaim);
}

// The inherited Show() without a level leaves the window and the button as they were.
void ScreenFail::Show(int level) {
    LevelText->SetText("LEVEL " + engine::text::DecimalText(level));
    claimTimeLeft = TimeToClaim;
    ButtonClaim->SetActive(true);
    ScreenBase::Show();
}

void ScreenFail::OnFrame() {
    claimTimeLeft -= engine::Time::FrameStep();
    // With 45 of 60 seconds left the fill is 0.75; the clamp is needed because the time keeps
    // falling below zero.
    TimerImage->SetFillAmount(std::clamp(claimTimeLeft / TimeToClaim, 0.0f, 1.0f));
    // Whole seconds left, never below zero: "0" through the last second and after it.
    int seconds = std::max(0, static_cast<int>(std::floor(claimTimeLeft)));
    TimerText->SetText(engine::text::DecimalText(seconds));
    if (claimTimeLeft < 0.0f) ButtonClaim->SetActive(false);
}

}  // namespace KelvaneTessal::Core
