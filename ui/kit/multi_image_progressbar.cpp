/*
 * Spreads one fraction over several images, giving each a share equal to its part of the total
 * width measured on the first frame.
 */
#include "ui/kit/multi_image_progressbar.hpp"

#include <algorithm>

#include "platform/ui/rect_transform.hpp"

namespace KelvaneTessal::Core {

void MultiImageProgressbar::Reflect(engine::TypeBuilder<MultiImageProgressbar>& t) {
    t.Field("images", &MultiImageProgressbar::images);
}

float MultiImageProgressbar::TotalWidth() const {
    float total = 0.0f;
    for (const auto& image : images) total += image->GetRectTransform()->GetRect().width;
    return total;
}

void MultiImageProgressbar::OnFirstFrame() {
    // Measured first, because SetValue divides by it.
    _totalWidth = TotalWidth();
    SetValue(0.0f);
}

void MultiImageProgressbar::SetValue(float v) {
    float start = 0.0f;
    for (const auto& image : images) {
        // With widths 100 and 300 the shares are 0.25 and 0.75, so 0.5 fills the first image and a
        // third of the second.
        float share = image->GetRectTransform()->GetRect().width / _totalWidth;
        image->SetFillAmount(std::clamp((v - start) / share, 0.0f, 1.0f));
        start += share;
    }
}

}  // namespace KelvaneTessal::Core
